#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"

#include <memory>

namespace vellora {

class MainWindow;
class PauseSymbolEditor;
class PauseSymbolEditorModel;
class Settings;

// Owns the pause-symbol table that reading cuts sentences with, and puts its editor
// "句子停顿符号设置" on the settings page.
class PauseSymbolsWiring {
public:
    PauseSymbolsWiring(MainWindow &window, Settings &settings, const QString &dataDir);
    ~PauseSymbolsWiring();

    PauseSymbolTable &table() { return m_table; }
    PauseSymbolEditorModel &editorModel() { return *m_model; }
    PauseSymbolEditor *editor() const { return m_editor; }

    // ApplySettings: "回车/换行符" and "朗读时包含尾部符号" shown from their keys.
    void applySettings();
    // Start-up: LoadPauseSymbols, then ShowPauseSymbols.
    void loadAndShow();

private:
    PauseSymbolTable m_table;
    std::unique_ptr<PauseSymbolEditorModel> m_model;
    PauseSymbolEditor *m_editor = nullptr; // owned by the settings page
};

} // namespace vellora
