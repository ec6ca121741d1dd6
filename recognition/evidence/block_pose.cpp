#include "block_pose.h"

namespace orla {

BlockPose PoseOf(const FrameRow& rowA, const FrameRow& rowB) {
  // The frame's lattice coordinates about their mean are fixed, so the fit of x and y to them
  // is three sums each: the mean, and the slopes along u and w through a 2x2 system.
  const std::array<FrameDot, kFrameDots> dots = FrameDotsOf(rowA, rowB);
  BlockPose pose;
  for (const FrameDot& d : dots) {
    pose.centre.x += d.at.x;
    pose.centre.y += d.at.y;
  }
  pose.centre.x /= kFrameDots;
  pose.centre.y /= kFrameDots;
  double suu = 0, suw = 0, sww = 0, sux = 0, swx = 0, suy = 0, swy = 0;
  for (const FrameDot& d : dots) {
    const double u = d.u - kFrameCentreU;
    const double w = d.w - kFrameCentreW;
    const double x = d.at.x - pose.centre.x;
    const double y = d.at.y - pose.centre.y;
    suu += u * u;
    suw += u * w;
    sww += w * w;
    sux += u * x;
    swx += w * x;
    suy += u * y;
    swy += w * y;
  }
  const double det = suu * sww - suw * suw;
  pose.u = {(sux * sww - swx * suw) / det, (suy * sww - swy * suw) / det};
  pose.w = {(swx * suu - sux * suw) / det, (swy * suu - suy * suw) / det};
  return pose;
}

}  // namespace orla
