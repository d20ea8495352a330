#pragma once

#include "core/reading/control/ReadingRun.h"
#include "core/reading/roles/RoleMarkers.h"

namespace vellora {

class RoleTable;

// Said (and shown as the caption) when role reading finds no role to read.
inline constexpr const char NoRoleMarkerNotice[] = "^-^没有可朗读的角色，请设好角色 或 从角色标记前开始朗读！";

// Role reading: from the first role marker after where the mode starts, each role's
// line (up to the next marker) is read sentence by sentence with that role's voice,
// volume and rate; the markers and the text before the first one are not read.
// The mode box still says where a pass starts and ends: from the reading position
// (0 after the end), one line only ("单句朗读", whose repeat reads that line again),
// from the caret, or within the selection.
class RoleRun final : public ReadingRun {
public:
    explicit RoleRun(const RoleTable &roles) : m_roles(roles) {}

    QString refusal(const ReadingLoop &loop) const override;
    bool speaksRefusal() const override { return false; }
    void start(ReadingLoop &loop, PassStart how) override;
    void prepareNextPass(ReadingLoop &loop) override;
    bool readsOnAtLimit(ReadingLoop &loop) override;
    std::optional<QString> applyOwnVoice(SpeechEngine &main, SpeechEngine &second) override;
    void textEdited(const TextEdit &edit) override;
    // The second-to-last marker before the reading position (the line before the one
    // just read), the text's start when fewer than three lie there.
    std::optional<int> previousLineStart(const ReadingLoop &loop) const override;
    int limit(int) const override { return m_lineEnd; }
    ChunkEnd endRule() const override { return ChunkEnd::RoleLineEnd; }

    // The role whose line is being read (row number), 0 before the first line.
    int currentRole() const { return m_role; }

private:
    struct Range {
        int start = 0;
        int end = 0;
    };
    // Where a pass started afresh begins and ends, by the mode.
    Range freshRange(const ReadingLoop &loop) const;
    // Reads the line of the first marker at or after from; false when there is none.
    bool readLineAfter(ReadingLoop &loop, int from);

    const RoleTable &m_roles;
    Range m_range;       // the pass's range
    int m_passStart = 0; // where the pass looked for its first marker
    int m_role = 0;
    int m_lineEnd = 0;
};

} // namespace vellora
