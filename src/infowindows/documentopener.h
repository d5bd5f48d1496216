#pragma once

#include <QString>

#include <cstdint>

// Hands a document to the operating system, which opens it with the
// application associated with it. The result follows the shell's convention:
// above 32 on success, otherwise one of its documented error codes.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    virtual int32_t open(const QString& operation, const QString& document, const QString& parameters,
        const QString& directory, int showCommand)
        = 0;
};

// The opener of the running program. On Windows it is the shell itself; on
// other systems the desktop's URL handler, whose refusal is reported as the
// shell's "no association" code.
class ShellDocumentOpener final : public DocumentOpener {
public:
    // What the desktop's handler reports as success and as a refusal.
    static constexpr int32_t Opened = 42;
    static constexpr int32_t NoAssociation = 31;

    int32_t open(const QString& operation, const QString& document, const QString& parameters,
        const QString& directory, int showCommand) override;
};

// The message for a shell result not above 32; an empty text for a success.
QString shellErrorText(int32_t result);
