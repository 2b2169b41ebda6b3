// What an image document asks of the application, its frame, menus and palettes, answered by
// the shell. The composition root installs it.
#pragma once

class IDocumentShell;

IDocumentShell& GetApplicationDocumentShell();
