#include "kiln/dialogs/editor_dialog_shell.h"

CServiceSlot<IEditorDialogShell> g_editorDialogShellService("editor dialog shell");

IEditorDialogShell* GetEditorDialogShell()
{
    return g_editorDialogShellService.Require();
}
