#pragma once

class GenericImageList;

/** How the image chooser list reports a pick; called on the message thread after the pick. */
class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() = default;

    virtual void imageListSelectionChanged (GenericImageList* /*list*/, int /*index*/) {}
};
