// The application's answers to the editor dialogs: the shell they ask (the document windows'
// live preview, the modeless dialog's bracket) and the Modify menu's dialogs. Installed and
// removed by the composition root.
#pragma once

void InstallEditorDialogServices();
void RemoveEditorDialogServices();
