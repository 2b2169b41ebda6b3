// The image file formats as the services the documents ask of them: the source files of PXD
// documents, and the LRG files of the Kiln work mode.
#pragma once

class IDocumentFileFormats;
class IDocumentSaveDialogs;
class IKilnModeFiles;
class IObjectFileDialog;
class IPxdSourceFiles;

IPxdSourceFiles& GetFormatsPxdSourceFiles();
IKilnModeFiles& GetFormatsKilnModeFiles();
IDocumentFileFormats& GetFormatsDocumentFiles();
IDocumentSaveDialogs& GetFormatsDocumentSaveDialogs();
IObjectFileDialog& GetFormatsObjectFileDialog();
