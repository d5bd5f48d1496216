#pragma once

#include "windowservices/windowservices.h"

class QWidget;

// The services as the running program provides them, on Qt's own widgets.
class QtWindowServices final : public WindowServices {
public:
    void showModal(QWidget* window) override;
    void hideWindow(QWidget* window) override;
    void message(const QString& text) override;
    void messageWithDetails(const QString& text, const QString& details) override;
    bool question(const QString& text) override;
    QString inputBox(const QString& prompt) override;
    void beep() override;
    void pumpEvents() override;
    void popupMenu(QMenu* menu, QWidget* over, QPoint pos) override;
    QPoint pointerPos() const override;
    void endProgram() override;
    bool programEnded() const override { return m_ended; }
    QString fileDialog(FileAction action, const QString& filter, const QString& startDir) override;
    QString saveFileDialog(const QString& title, const QStringList& filters, int& filter,
        const QString& startDir) override;
    bool printDialog(QPrinter& printer) override;
    bool printerInstalled() override;

    // "Description|*.ext" as Qt's file dialogs spell it: "Description (*.ext)".
    static QString toQtFilter(const QString& filter);
    // The extension of a filter's first pattern: "svg" for "Рисунок SVG (*.svg)".
    static QString filterSuffix(const QString& filter);

private:
    bool m_ended = false;
};
