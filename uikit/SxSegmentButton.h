#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** One piece of a segmented control, drawn from three-slice turquoise art: outlined normally,
    filled while down or selected, dimmed while its control is disabled. */
class SxSegmentButton : public juce::Button
{
public:
    enum class Kind
    {
        left,
        centre,
        right
    };

    ~SxSegmentButton() override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    /** The slices this piece draws in its current state and height: left, middle, right. */
    struct Slices
    {
        juce::Image left, middle, right;
    };
    Slices currentSlices (bool down) const;

    /** 1.0, or 0.4 while the owning control is disabled (a selected right piece stays at 1.0). */
    float currentOpacity() const;

    Kind getKind() const noexcept { return kind; }

    /** Drawn filled while selected, its labels dark on the fill; the control keeps exactly one
        piece selected. */
    void setSelected (bool isSelected);
    bool isSelected() const noexcept { return selected; }

    /** The control whose enablement dims the piece; watched, not owned. */
    void setOwner (juce::Component* control) noexcept { owner = control; }

protected:
    SxSegmentButton (const juce::String& name, Kind kind);

private:
    const Kind kind;
    bool selected = false;
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentButton)
};

class SxSegmentLeftButton : public SxSegmentButton
{
public:
    explicit SxSegmentLeftButton (const juce::String& name) : SxSegmentButton (name, Kind::left) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentLeftButton)
};

class SxSegmentCenterButton : public SxSegmentButton
{
public:
    explicit SxSegmentCenterButton (const juce::String& name) : SxSegmentButton (name, Kind::centre) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentCenterButton)
};

class SxSegmentRightButton : public SxSegmentButton
{
public:
    explicit SxSegmentRightButton (const juce::String& name) : SxSegmentButton (name, Kind::right) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxSegmentRightButton)
};
