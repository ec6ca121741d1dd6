/*
 * Defines the recognizer's defaulted construction and destruction, and the bounded append to its
 * point table.
 */
#include "get_position.h"

CGetPosition::CGetPosition() = default;

CGetPosition::~CGetPosition() = default;

void CGetPosition::RecordPoint(orla::Point dot) {
  // Once the table holds kPointTableSize (300) dots, further dots are not recorded, so pointCount
  // never exceeds 300.
  if (pointCount < kPointTableSize) points[pointCount++] = dot;
}
