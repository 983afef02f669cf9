#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace platform
{
class StraightArgbImage;

/** Writes a one-page PDF through cairo: the opaque picture drawn into the area of a page of
    the given size in points. False with a message when it could not be written. */
bool writePicturePdf (const StraightArgbImage& picture, float pageWidth, float pageHeight,
                      juce::Rectangle<float> pictureArea, const juce::File& pdf, juce::String& error);

struct PrinterInfo
{
    juce::String name;
    bool isDefault = false;
    juce::String defaultMedia; // the printer's "media" default, when it names one
};

/** The print queues the CUPS server offers (the one named by CUPS_SERVER or the system's). */
std::vector<PrinterInfo> listPrinters();

/** Sends a PDF to a CUPS queue; the job number, or 0 with a message. */
int submitPrintJob (const juce::String& printer, const juce::File& pdf, const juce::String& title, int copies,
                    const juce::String& media, juce::String& error);
} // namespace platform
