#pragma once
// Where a block lies and how its own dots run: the centre of its frame's dots and one pitch
// along each of its rows, fitted to those dots alone. The rows' directions are good to about a
// tenth of a degree; their lengths only to a percent or so, and a printer that places each
// block on a whole pixel and rounds its dots from there gives every block the same error of
// length. So a block's own pitch is only a first guess at its print's; where its centre lies,
// the mean of 24 dots, is what places it on the print's lattice.

#include "frame_dots.h"

namespace orla {

struct BlockPose {
  PointF centre;  // the mean of the frame's dots, at (kFrameCentreU, kFrameCentreW) from the corner
  PointF u;       // one pitch along row A
  PointF w;       // one pitch along row B
};

BlockPose PoseOf(const FrameRow& rowA, const FrameRow& rowB);

}  // namespace orla
