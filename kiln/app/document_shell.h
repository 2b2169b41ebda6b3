// The application's side of what image documents ask of the frame, the menus and the palettes.
#pragma once

class IDocumentShell;

IDocumentShell& GetApplicationDocumentShell();
