#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"

#include <memory>

namespace vellora {

class FailureNotifier;
class MainWindow;
class PauseSymbolEditor;
class PauseSymbolEditorModel;
class Settings;

// Owns the pause-symbol table that reading cuts sentences with, and puts its editor
// "句子停顿符号设置" on the settings page. Input the editor refuses is said on the
// status line; a failed save of sj.ini is told through `failures` (null: to nobody).
class PauseSymbolsWiring {
public:
    PauseSymbolsWiring(MainWindow &window, Settings &settings, const QString &dataDir,
                       FailureNotifier *failures = nullptr);
    ~PauseSymbolsWiring();

    PauseSymbolTable &table() { return m_table; }
    PauseSymbolEditorModel &editorModel() { return *m_model; }
    PauseSymbolEditor *editor() const { return m_editor; }

    // ApplySettings: "回车/换行符" and "朗读时包含尾部符号" shown from their keys.
    void applySettings();
    // Start-up: LoadPauseSymbols, then ShowPauseSymbols. Returns why a missing sj.ini
    // could not be created (the defaults then hold, unsaved), or an empty string.
    QString loadAndShow();

private:
    PauseSymbolTable m_table;
    std::unique_ptr<PauseSymbolEditorModel> m_model;
    PauseSymbolEditor *m_editor = nullptr; // owned by the settings page
};

} // namespace vellora
