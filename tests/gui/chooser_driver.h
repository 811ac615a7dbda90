// Drives Qt's own file dialog and the questions around it from a timer, as a
// user would: each file dialog that opens is read (folder, filters, proposed
// name), then given the next name to type, or cancelled when none is left; each
// question box gets the next answer.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <string>
#include <vector>

struct SeenChooser {
    std::string title, folder, proposed, suffix;
    std::vector<std::string> filters;
    bool saves;
};

class ChooserDriver {
  public:
    ChooserDriver(std::deque<std::string> names, std::deque<QMessageBox::StandardButton> answers)
        : names_(std::move(names)), answers_(std::move(answers))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    std::vector<SeenChooser> choosers;
    std::vector<std::string> questions;
    std::vector<std::string> captions; // of the questions

  private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) last_ = nullptr;
        if (modal == nullptr || modal == last_) return;
        if (++polls_ < 3) return; // let the dialog settle in its own loop first
        polls_ = 0;
        last_ = modal;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            SeenChooser seen;
            seen.title = dialog->windowTitle().toStdString();
            seen.folder = dialog->directory().absolutePath().toStdString();
            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
            seen.proposed = edit != nullptr ? edit->text().toStdString() : "";
            seen.suffix = dialog->defaultSuffix().toStdString();
            for (const QString& filter : dialog->nameFilters())
                seen.filters.push_back(filter.toStdString());
            seen.saves = dialog->acceptMode() == QFileDialog::AcceptSave;
            choosers.push_back(seen);
            if (names_.empty() || edit == nullptr) {
                dialog->reject();
                return;
            }
            edit->setText(QString::fromStdString(names_.front()));
            names_.pop_front();
            // As Enter in the name field would.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions.push_back(box->text().toStdString());
            captions.push_back(box->windowTitle().toStdString());
            auto answer = answers_.empty() ? QMessageBox::No : answers_.front();
            if (box->button(answer) == nullptr) answer = QMessageBox::Ok; // a box with OK alone
            if (!answers_.empty()) answers_.pop_front();
            box->button(answer)->click();
        }
    }

    std::deque<std::string> names_;
    std::deque<QMessageBox::StandardButton> answers_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int polls_ = 0;
};
