/*
 * Prints a picture by way of a one-page PDF, which is either kept as the user's file or handed to
 * a print queue. An empty printer name chooses the file. Both routes share the flattening, the
 * layout and the PDF writing, and differ only in where the PDF is made and what happens to it
 * afterwards.
 */
#include "files/PhotoPrinter.h"

#include "foundation/Compositing.h"
#include "foundation/SxImageRgbaBytes.h"
#include "platform/PrintService.h"
#include "platform/StraightArgbImage.h"

namespace photoPrinter
{
FileResult print (SxImageRgbaBytes& picture, const PrintRequest& request)
{
    if (picture.isEmpty())
        return FileResult::fail ("There is no picture to print.");

    // This changes the caller's own pixels, and they stay flattened even if a later step fails.
    flattenOntoColor (picture, 0xFFFFFFFFu);
    const auto layout = layOutPictureOnPage (picture.getWidth(), picture.getHeight(), request.paper);
    const auto pixels = picture.createCGImage (false);

    const bool toFile = request.printer.isEmpty();
    // Checked up front because the working PDF is created in this same folder.
    if (toFile && ! request.pdfFile.getParentDirectory().isDirectory())
        return FileResult::fail ("The folder " + request.pdfFile.getParentDirectory().getFullPathName().quoted() + " does not exist.");

    // The page is made beside a chosen file (and renamed over it when complete), else in the
    // temporary folder until the print server has it.
    const auto pdf = toFile ? request.pdfFile.getParentDirectory().getNonexistentChildFile (
                                  "." + request.pdfFile.getFileNameWithoutExtension() + "-printing", ".pdf", false)
                            : juce::File::createTempFile (".pdf");
    juce::String error;
    bool ok = platform::writePicturePdf (*pixels, layout.pageWidth, layout.pageHeight, layout.pictureArea, pdf, error);
    if (ok && toFile)
    {
        ok = pdf.moveFileTo (request.pdfFile);
        if (! ok)
            error = "The PDF file could not be put in place.";
    }
    else if (ok)
    {
        // A job number of 0 means the queue refused; error then holds the reason, which is put
        // after the printer's name.
        ok = platform::submitPrintJob (request.printer, pdf, request.title, request.copies, request.paper.name, error) != 0;
        if (! ok)
            error = "The printer " + request.printer.quoted() + " did not take the job: " + error;
    }
    // Clears the working PDF after a failure or a submitted job; after a successful move nothing
    // is left under this name.
    pdf.deleteFile();
    return ok ? FileResult::ok() : FileResult::fail (error);
}
} // namespace photoPrinter
