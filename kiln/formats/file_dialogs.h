// The file dialogs: the system Open and Save dialogs filtered to kiln's file types, the folder
// choice built on the Open dialog, and the question that finds a moved source file.
#pragma once

class ISourceFileQuestion;

// The Open dialog titled "Open Image" over every image type kiln opens ("All Formats" first),
// starting in the ImageFolder folder and keeping the chosen file's folder there. 1 with the
// path (at most 255 characters, path holds 256 bytes) and its FileFormatId; 0 on Cancel or
// after message 1004 for a file whose type kiln cannot open.
int ShowOpenFileDialog(char* path, int* format);
// The same dialog with the title of string titleId; a chosen PXD document is refused with 1006.
int ShowOpenFileDialogTitled(char* path, int* format, unsigned titleId);

// The Open dialog titled "Load" for the one file type *type. 1 when the chosen file's
// extension maps to exactly that type (path, 256 bytes, receives it); 0 on Cancel or for a
// file of another type. The third argument is not used.
int ShowLoadFileDialog(char* path, int* type, int unused);
// The Open dialog titled "Load Path" for ".pth" files; 1 only for a file of file type 21.
int ShowOpenPathDialog(char* path);

// The Save dialog for one file type, titled by the type ("Save Brush Set as:"); path (256
// bytes) holds the proposed name and receives the chosen path. 1 when a name was chosen.
int ShowSaveAsDialogForType(char* path, int type);
// The same with the caller's title.
int ShowSaveFileDialog(const char* title, char* path, int type);

// The folder choice: the Open dialog with SELECTDIR_DIALOG below it, showing only folders and
// titled with string titleId; the user moves into a folder and presses OK. path (256 bytes)
// holds the starting folder and receives the chosen one. flags is kept for the callers and not
// used. 1 when a folder was chosen.
int ChooseFolder(unsigned titleId, int flags, char* path);

// The question of the source-file relinking: the Open dialog with the given title for files
// of the format. The file dialogs' own instance, for the start-up to install.
ISourceFileQuestion& GetFileDialogSourceQuestion();

// Registers kiln's file-dialog and option-dialog templates with the program's module; only
// the first call registers. Every dialog here calls it before it opens.
void RegisterFormatDialogTemplates();
