// The work behind the File menu's opening, converting and importing commands, in pieces that
// need no document window: a file read into a new composition, a file converted into an LRG
// file, and an imported object brought into a document's colour mode.
#pragma once

class CApplicationBase;
class CColorTable;
class CComposition;
class CObjectLayer;

// A raster or LRG file (opened in place, which makes a Kiln-mode composition) read into a new
// composition holding one selected object at (0, 0), locked when the application's preference
// says so, with the file's resolution and colour table and the paths it carries as the current
// path. The caller owns the result. Null with *reported = 1
// after a message, or *reported = 0 when the user stopped the read. No swap check is made.
CComposition* ReadImageComposition(const CApplicationBase& app, const char* path, int format,
                                   int* reported);

// The name an LRG file made of source is first offered under: its base name with ".lrg"
// (PATH_BUFFER bytes).
void ProposeLrgName(char* out, const char* source);
// The same name in the source's folder, where the dialog then starts.
void ProposeLrgPath(char* out, const char* source);

// 1 when writing to destination would write over source: the same text, or the same file by
// another name. Shows message 1023 with the destination's file name then.
int RefuseConversionOntoSource(const char* source, const char* destination);

// The source file written as an LRG file at destination, after RefuseConversionOntoSource.
// 1 when it was written and not cancelled; 0 after a message or when the user stopped it.
int ConvertFileToLrg(const CApplicationBase& app, const char* source, int format,
                     const char* destination);

// Brings an imported object of objectMode into the colour mode of the composition: an indexed
// object through the file's table, an object for an indexed composition onto the composition's
// table, any other pair by a recorded mode conversion. 1 when the object is in the document's
// mode; 0 after a message or a failed conversion, and the caller deletes the object. A work
// buffer that cannot be had gives message 1002.
int ConvertImportedObject(CObjectLayer* object, int objectMode, const CColorTable* fileTable,
                          const CComposition& composition);

// What an import read from its file for a document in the given work mode, in the document's
// colour mode. Kiln mode needs an LRG file: any other file is first converted into one that the
// user names (nothing is read when the user cancels). Direct mode reads an LRG file into
// memory: *makeResident is then set. Null after a message or when nothing was chosen; the
// caller owns the object.
CObjectLayer* ReadImportedObject(const CApplicationBase& app, const char* path, int format,
                                 const CComposition& composition, int* makeResident);
