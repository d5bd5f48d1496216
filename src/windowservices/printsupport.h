#pragma once

// Printing needs Qt Print Support and its print dialog. The build defines
// MOL_PRINT_SUPPORT where it found the module; a Qt may still be configured
// without the dialog. MOL_CAN_PRINT is 1 where both are there.
#if defined(MOL_PRINT_SUPPORT)
#include <QtPrintSupport/qtprintsupportglobal.h>
#if QT_CONFIG(printdialog)
#define MOL_CAN_PRINT 1
#endif
#endif
#ifndef MOL_CAN_PRINT
#define MOL_CAN_PRINT 0
#endif
