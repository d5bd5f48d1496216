#pragma once

#include "chemistry/chemistry.h"

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Computes 3-D shapes on a thread of its own, one at a time. Only the latest
// request counts: one made while another is being computed waits in its
// place, and older results are dropped. The window's thread never waits,
// except when the worker is destroyed while computing.
class GeometryWorker final : public QObject {
    Q_OBJECT
public:
    using Compute = std::function<chemistry::Geometry3d(const chemistry::Molecule&)>;
    using Done = std::function<void(const chemistry::Molecule&, const chemistry::Geometry3d&)>;

    GeometryWorker(Compute compute, Done done, QObject* parent = nullptr);

    // The chemistry module's geometry, the module loaded at the first call.
    static Compute fromModule();
    ~GeometryWorker() override;

    void request(chemistry::Molecule molecule);
    // A request is waiting or being computed, and its result not yet delivered.
    bool busy() const { return m_pending; }

private:
    void run();
    void deliver(quint64 generation, const chemistry::Molecule& molecule, const chemistry::Geometry3d& geometry);

    Compute m_compute;
    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<chemistry::Molecule> m_next;
    quint64 m_nextGeneration = 0;
    bool m_stop = false;
    quint64 m_latest = 0; // window thread only
    bool m_pending = false;
    std::thread m_thread;
};
