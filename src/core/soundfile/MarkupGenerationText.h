#pragma once

#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/roles/RoleTable.h"
#include "core/soundfile/GenerationText.h"

#include <QList>

namespace vellora {

class Settings;

// What the markup of a generation text is made from, taken from the settings when
// the generation starts.
struct GenerationMarkupSettings {
    bool mixedReadingOn = false;
    // The number rule and the two voice switches of mixed reading, and the pause
    // table with "朗读时包含尾部符号", which every kind of markup uses.
    MixedMarkupOptions mixed;
    QList<RoleRow> roles;

    // From the stored settings ("开启中英文混读", the voices' volume and rate, the number
    // rule, "朗读时包含尾部符号") with the names of the reading voice and the background
    // voice, the pause table and the role rows.
    static GenerationMarkupSettings from(const Settings &settings, const QString &readingVoice,
                                         const QString &backgroundVoice, const QList<PauseSymbol> &pauses,
                                         const QList<RoleRow> &roles);
};

// The refusal of role generation when the text names no role.
inline const QString NoRoleToSpeakRefusal = QStringLiteral("没有可朗读的角色，无法生成声音，请设置好角色！");

// Writes voice switches and silences into a generation text: role markup in role
// reading; otherwise mixed-reading markup when mixed reading is on, pause markup
// when some pause symbol has a pause, else the text as it stands.
class MarkupGenerationText final : public GenerationTextPreparer {
public:
    explicit MarkupGenerationText(GenerationMarkupSettings settings);
    PreparedGenerationText prepare(const QString &text, ReadingKind kind) const override;

private:
    bool pausesDefined() const;

    GenerationMarkupSettings m_settings;
};

} // namespace vellora
