#pragma once

#include <QIcon>

// The program's own icons. They are drawn as SVG in resources/icons and
// compiled in as PNG files rendered from the drawings (scripts/render-pictures.sh):
// at the toolbar's size and twice that, and at the sizes a window icon is asked for.
enum class IconName {
    Beaker,        // the main window and the program
    BookPen,       // save
    PageEraser,    // clear
    FolderDocument,// load
    Tiger,         // about; the role and about windows
    Tick,          // check
    PencilNotepad, // grade
    DoorArrow,     // exit
    Flask,         // the atom picker
    PaperSheet,    // the molecule chooser
};

// Every size of the icon the build holds; an icon missing from the build is null.
QIcon programIcon(IconName name);
// The icon at the toolbar's size, 1×; its other sizes sit beside it.
QString iconResourcePath(IconName name);
