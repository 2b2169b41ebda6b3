# MessageBoxA is a dialog of the dialog manager.
list(APPEND FOLDER_DEPS win32_dialogs)
