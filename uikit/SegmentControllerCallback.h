#pragma once

class SxScrollingSegmentController;

/** How a segmented control reports a click on one of its segments. */
class SegmentControllerCallback
{
public:
    virtual ~SegmentControllerCallback() = default;

    virtual void segmentChanged (int /*index*/, SxScrollingSegmentController* /*controller*/) {}
};
