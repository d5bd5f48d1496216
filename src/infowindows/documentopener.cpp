/*
 * Opens a document through the platform. On Windows it calls the shell's ANSI execute function
 * with every argument. Elsewhere it uses the desktop URL handler, which takes only the document.
 * Both paths return a shell-style code, so shellErrorText can turn any failure into one fixed
 * message whichever path produced it.
 */
#include "infowindows/documentopener.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#else
#include <QDesktopServices>
#include <QUrl>
#endif

int32_t ShellDocumentOpener::open(const QString& operation, const QString& document,
    const QString& parameters, const QString& directory, int showCommand)
{
#ifdef Q_OS_WIN
    // The ANSI entry point takes its texts in the system's 8-bit code page.
    const QByteArray op = operation.toLocal8Bit();
    const QByteArray file = document.toLocal8Bit();
    const QByteArray params = parameters.toLocal8Bit();
    const QByteArray dir = directory.toLocal8Bit();
    const HINSTANCE result = ShellExecuteA(GetDesktopWindow(), op.constData(), file.constData(),
        params.constData(), dir.constData(), showCommand);
    // The shell returns its code as the integer value of a HINSTANCE, not as a usable handle, so
    // it is read back through intptr_t and narrowed to the 32 bits the interface returns.
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(result));
#else
    // The operation, parameters, directory and window request mean nothing to
    // the desktop's handler: it opens the document the way the user chose.
    Q_UNUSED(operation);
    Q_UNUSED(parameters);
    Q_UNUSED(directory);
    Q_UNUSED(showCommand);
    // QUrl::fromUserInput turns a bare host into an http URL and keeps a scheme that is given,
    // such as mailTo:. Success yields Opened, 42, which passes callers' above-32 test; a refusal
    // yields 31, which shellErrorText reports as no association.
    return QDesktopServices::openUrl(QUrl::fromUserInput(document)) ? Opened : NoAssociation;
#endif
}

QString shellErrorText(int32_t result)
{
    // Any code above 32 is a success; 0, 1, negative values and unlisted codes up to 32 fall to
    // the default message.
    if (result > 32)
        return QString();
    switch (result) {
    case 2:
        return QStringLiteral("Файл не найден!");
    case 3:
        return QStringLiteral("Путь не найден!");
    case 5:
        return QStringLiteral("Доступ запрещен!");
    case 8:
        return QStringLiteral("Не хватает памяти!");
    case 11:
        return QStringLiteral("Неверный формат EXE-файла или испорчен образ EXE-файла в памяти!");
    case 26:
        return QStringLiteral("Произошло нарушение защиты для разд. ресурса!");
    case 27:
        return QStringLiteral("Неполная или неверная ассоциация для файла!");
    case 28:
        return QStringLiteral("Истек тайм-аут у сервера DDE!");
    case 29:
        return QStringLiteral("Неудачное завершение DDE-транзакции!");
    case 30:
        return QStringLiteral("Сервер DDE занят!");
    case 31:
        return QStringLiteral("Для расширения не найдено ассоциации!");
    case 32:
        return QStringLiteral("DLL не найдена!");
    default:
        return QStringLiteral("Неизвестная ошибка!");
    }
}
