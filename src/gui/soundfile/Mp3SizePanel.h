#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vellora {

class Mp3SizeModel;

// The MP3 size row of the settings page: the label 透明标签12 (a click opens its
// help page), the size choice 组合框mp3大小 and the options box 编辑框mp3, which
// takes typing only for the custom entry.
class Mp3SizePanel : public QWidget {
    Q_OBJECT
public:
    explicit Mp3SizePanel(Mp3SizeModel &model, QWidget *parent = nullptr);

    // How the help page is opened (the desktop's browser unless replaced).
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showModel();

    Mp3SizeModel &m_model;
    QLabel *m_label = nullptr;
    QComboBox *m_size = nullptr;
    QLineEdit *m_options = nullptr;
    std::function<void(const QUrl &)> m_openUrl;
};

} // namespace vellora
