#pragma once

#include "model3d/geometryworker.h"
#include "model3d/molecule3d.h"

#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QImage;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class ModelView;
class WindowServices;

// The window «Объёмная модель»: the canvas's molecule in space, built off
// the window's thread and rebuilt when the canvas changes. Not modal.
class Model3dWindow final : public QWidget {
    Q_OBJECT
public:
    struct Host {
        WindowServices& services;
        std::function<chemistry::Molecule()> molecule; // the canvas's, at the moment
        GeometryWorker::Compute compute; // empty: the chemistry module's
        // Writes a PNG file; an empty text on success, else the message.
        std::function<QString(const QImage&, const QString&)> writePng;
    };

    explicit Model3dWindow(Host host, QWidget* parent = nullptr);

    // Shows the window in front, with the molecule as it is now.
    void showWindow();
    // The canvas changed: the model is rebuilt once it has been still for a while.
    void moleculeChanged();

    void copyPicture();
    void savePicture();

    ModelView* view() const { return m_view; }
    // The line above the model: building, a fault, nothing to show; or empty.
    QString statusText() const;
    // The line under the model naming the marked atom's surroundings.
    QString shapeLine() const;
    // A build is waiting or under way.
    bool building() const;

    static constexpr int RebuildDelayMs = 300;

private:
    void rebuild();
    void built(const chemistry::Molecule& molecule, const chemistry::Geometry3d& geometry);
    void setStatus(const QString& text);
    void updateShapeLine();

    Host m_host;
    ModelView* m_view;
    QLabel* m_status;
    QLabel* m_shape;
    QRadioButton* m_ballAndStick;
    QRadioButton* m_spaceFilling;
    QCheckBox* m_labels;
    QPushButton* m_home;
    QPushButton* m_copy;
    QPushButton* m_save;
    QTimer* m_delay;
    GeometryWorker* m_worker;
    bool m_stale = true; // the canvas changed since the last build was asked for
    QString m_startDir;
};
