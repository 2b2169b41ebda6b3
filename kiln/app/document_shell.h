// What an image document asks of the application, its frame, menus and palettes, and what a
// composition asks of its preferences, answered by the shell. The composition root installs it.
#pragma once

class IDocumentApplication;
class IDocumentShell;

IDocumentShell& GetApplicationDocumentShell();
// The application's preferences as the compositions ask for them.
IDocumentApplication& GetApplicationDocumentPreferences();
