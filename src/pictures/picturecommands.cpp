/*
 * Connects the menu's three actions to saving, copying and printing the workspace's picture, and
 * keeps them enabled only while hasAtoms holds. The enabled state is refreshed when the menu is
 * about to show and, through an application-wide event filter, on every ShortcutOverride event.
 * Saving loops over the file dialog and the replace question, remembering the folder and file type
 * for the next dialog, then leaves the writing to pictures::writePictureFile. Copying puts a
 * raster image and an SVG form on the clipboard; printing has a body only when MOL_CAN_PRINT is
 * set.
 */
#include "pictures/picturecommands.h"

#include "pictures/picturefile.h"
#include "windowservices/printsupport.h"
#include "windowservices/picturefolder.h"
#include "windowservices/replacequestion.h"
#include "windowservices/windowservices.h"
#include "workspace/moleculepicture.h"
#include "workspace/moleculeworkspace.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#if MOL_CAN_PRINT
#include <QPainter>
#include <QPrinter>
#endif

#include <algorithm>

PictureCommands::PictureCommands(Host host, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_startDir(firstPictureFolder())
{
    connect(m_host.menu, &QMenu::aboutToShow, this, &PictureCommands::updateEnabled);
    connect(m_host.save, &QAction::triggered, this, &PictureCommands::savePicture);
    connect(m_host.copy, &QAction::triggered, this, &PictureCommands::copyPicture);
    connect(m_host.print, &QAction::triggered, this, &PictureCommands::printPicture);
    // A shortcut of a disabled item is never matched, so the state must be
    // right before the keys are.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    // Sets the items' state at once, so they are right even before the menu first opens or any key
    // is pressed.
    updateEnabled();
}

bool PictureCommands::printingAvailable()
{
    return MOL_CAN_PRINT != 0;
}

bool PictureCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
        updateEnabled();
    // The filter only watches: the event goes on to its target unchanged.
    return QObject::eventFilter(watched, event);
}

bool PictureCommands::hasAtoms() const
{
    // Both checks must pass: atoms whose picture area is empty still leave every command disabled.
    return m_host.workspace.AtomCount > 0 && !picture::area(m_host.workspace).isEmpty();
}

void PictureCommands::updateEnabled()
{
    const bool enabled = hasAtoms();
    m_host.save->setEnabled(enabled);
    m_host.copy->setEnabled(enabled);
    // Print also needs this build's printing support.
    m_host.print->setEnabled(enabled && printingAvailable());
}

double PictureCommands::imageScale()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // For example, a device pixel ratio of 1.5 gives 3 image pixels per canvas pixel. Ratios below
    // 1 count as 1, and without a GUI application the factor is 2.
    return 2.0 * (app ? std::max(app->devicePixelRatio(), 1.0) : 1.0);
}

void PictureCommands::savePicture()
{
    if (!hasAtoms())
        return;
    const QStringList filters = pictures::fileFilters();
    // «Нет» to replacing a file opens the dialog again, for another name.
    pictures::PictureTarget target;
    for (;;) {
        // `chosen` goes in and out: the dialog starts at the last type and reports the one picked.
        int chosen = m_fileType;
        const QString path = m_host.services.saveFileDialog(
            QStringLiteral("Сохранить рисунок"), filters, chosen, m_startDir);
        if (path.isEmpty())
            return;
        // The clamp keeps the index inside the filter list, so the PictureFormat cast below stays
        // in range; for example, −1 becomes 0.
        m_fileType = std::clamp(chosen, 0, int(filters.size()) - 1);
        target = pictures::pictureTarget(path, pictures::PictureFormat(m_fileType));
        // The folder is kept even when replacing is declined, so the reopened dialog starts there.
        m_startDir = QFileInfo(target.path).absolutePath();
        // The question is about target.path, which may have gained an extension the dialog's name
        // lacked.
        if (confirmReplace(m_host.services, target.path))
            break;
    }
    const QString fault = pictures::writePictureFile(
        m_host.workspace, m_host.lineWidth(), imageScale(), target.path, target.format);
    if (!fault.isEmpty())
        m_host.services.message(fault);
}

void PictureCommands::copyPicture()
{
    if (!hasAtoms())
        return;
    const int lineWidth = m_host.lineWidth();
    // The clipboard takes ownership of the QMimeData, so it is not deleted here.
    auto* data = new QMimeData;
    data->setImageData(picture::image(m_host.workspace, lineWidth, imageScale()));
    data->setData(QStringLiteral("image/svg+xml"), picture::svg(m_host.workspace, lineWidth));
    QGuiApplication::clipboard()->setMimeData(data);
}

void PictureCommands::printPicture()
{
#if MOL_CAN_PRINT
    if (!hasAtoms())
        return;
    // Without a printer the system's dialog shows nothing at all on Windows.
    if (!m_host.services.printerInstalled()) {
        m_host.services.message(QStringLiteral("Принтер не найден. Установите принтер или сохраните "
                                               "рисунок в PDF командой «Сохранить рисунок…»."));
        return;
    }
    // Portrait is chosen when the picture is square or taller than it is wide.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Молекула"));
    // The page turned the molecule's way, so it comes out as large as it can.
    const QSizeF size = picture::logicalSize(m_host.workspace);
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A false result means the dialog was cancelled, and nothing is printed.
    if (!m_host.services.printDialog(printer))
        return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_host.services.message(
            QStringLiteral("Не удалось начать печать. Проверьте принтер и попробуйте ещё раз."));
        return;
    }
    // The painter's origin is the printable area's corner.
    picture::paint(m_host.workspace, m_host.lineWidth(), painter,
        QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()));
    // A failure at end() is reported, because the job may still have failed after drawing.
    if (!painter.end())
        m_host.services.message(QStringLiteral("Не удалось напечатать рисунок."));
#endif
}
