#pragma once

#include "files/FileResult.h"
#include "files/PageSetup.h"

class SxImageRgbaBytes;

/** What the print panel chose: a CUPS queue, or a PDF file when no queue is named. */
struct PrintRequest
{
    juce::String printer;
    juce::File pdfFile;
    PaperSize paper = PaperSize::a4();
    int copies = 1;
    juce::String title;
};

namespace photoPrinter
{
/** Prints the picture on one page laid out by layOutPictureOnPage: flattened onto white (in
    place: paper has no transparency), drawn into a one-page PDF and sent to the queue, or
    kept as the PDF file. A failure when nothing was printed. */
FileResult print (SxImageRgbaBytes& picture, const PrintRequest& request);
} // namespace photoPrinter
