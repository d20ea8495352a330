#pragma once

#include <QGroupBox>
#include <QUrl>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vellora {

class PauseSymbolEditorModel;

// The group "句子停顿符号设置" of the settings page: shows the editor model's state
// and forwards typing, clicks and cell edits to it.
class PauseSymbolEditor : public QGroupBox {
    Q_OBJECT
public:
    explicit PauseSymbolEditor(PauseSymbolEditorModel &model, QWidget *parent = nullptr);

    // How the "<" help labels open their page; the browser by default.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModel();
    void showRows();
    void rowChosen(int row);
    void pauseEdited(int row, int column);

    PauseSymbolEditorModel &m_model;
    std::function<void(const QUrl &)> m_openUrl;
    bool m_showing = false;
    QLineEdit *m_symbolBox = nullptr;
    QTableWidget *m_list = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_toggle = nullptr;
    QCheckBox *m_lineBreak = nullptr;
    QCheckBox *m_includeTail = nullptr;
    QLabel *m_symbolsHelp = nullptr;
    QLabel *m_timesHelp = nullptr;
};

} // namespace vellora
