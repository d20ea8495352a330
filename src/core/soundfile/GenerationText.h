#pragma once

#include "core/reading/control/ReadMode.h"

#include <QString>

namespace vellora {

// What a generation text becomes before the engine speaks it into a file: the text
// with voice switches and silences written into it as markup, or the plain text.
struct PreparedGenerationText {
    QString text;
    bool isMarkup = false;
    // Not empty: there is nothing to generate, and this says why (shown to the user).
    QString refusal;
};

// Prepares a text for direct-mode generation from the stored voices, pauses and
// roles. Runs on the generation's worker thread: implementations read only what was
// handed to them when they were made.
class GenerationTextPreparer {
public:
    virtual ~GenerationTextPreparer() = default;
    virtual PreparedGenerationText prepare(const QString &text, ReadingKind kind) const = 0;
};

// Speaks the text as it stands.
class PlainGenerationText final : public GenerationTextPreparer {
public:
    PreparedGenerationText prepare(const QString &text, ReadingKind) const override { return {text, false, {}}; }
};

} // namespace vellora
