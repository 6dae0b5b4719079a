/*
 * Lets the user pick one thread for a colour. ShowThreads fills a single list in two parts, the
 * threads from NearestThreads and then the whole selection, with a separator between them; a
 * nearest thread therefore has two rows, both carrying the same index under kThreadRole.
 * ShowMatching only hides rows and moves the current one, while switching between the stash and
 * the full range rebuilds the list. Chosen reads the index back from the current row once the
 * dialog is accepted.
 */
#include "app/thread_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/fonts.h"
#include "app/window_texts.h"

namespace kanvik {
namespace {

constexpr int kSwatchSide = 16;
// The item's data: its thread's index, and whether it is one of the nearest (shown whatever is
// searched). The separator between the two parts has neither.
constexpr int kThreadRole = Qt::UserRole;
constexpr int kNearestRole = Qt::UserRole + 1;

// The same pixmap for a selected item: Qt's style would otherwise tint it with the selection's
// colour, and the swatch is there to show the thread's own.
QIcon Swatch(Colour colour) {
  QPixmap pixmap(kSwatchSide, kSwatchSide);
  pixmap.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  QIcon icon;
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected}) icon.addPixmap(pixmap, mode);
  return icon;
}

QString ThreadText(const ThreadRange& range, int index) {
  const Thread& thread = range.At(index);
  return QStringLiteral("%1 %2 %3")
      .arg(QString::fromUtf8(range.Brand().data(), static_cast<qsizetype>(range.Brand().size())),
           QString::fromUtf8(thread.number.data(), static_cast<qsizetype>(thread.number.size())),
           QString::fromUtf8(thread.name.data(), static_cast<qsizetype>(thread.name.size())));
}

// The item's constructor appends it to the list, which then owns it, so the order of calls is the
// order of the rows.
QListWidgetItem* AddThread(QListWidget* list, const ThreadRange& range, int index, const QString& text) {
  auto* item = new QListWidgetItem(Swatch(range.At(index).colour), text, list);
  item->setData(kThreadRole, index);
  return item;
}

// Tests that the data is there, not its value: index 0 is a real thread, and toInt() on the
// separator's missing data would give 0 as well.
bool IsThread(const QListWidgetItem* item) { return item->data(kThreadRole).isValid(); }

}  // namespace

std::vector<ThreadMatch> NearestThreads(const ThreadSelection& offered, Colour colour, std::size_t count) {
  const Lab lab = LabFromColour(colour);
  const ThreadRange& range = offered.Range();
  std::vector<ThreadMatch> all;
  all.reserve(offered.Allowed().size());
  for (const int thread : offered.Allowed())
    all.push_back({thread, Ciede2000(lab, range.Labs()[static_cast<std::size_t>(thread)])});
  // Equal differences go to the lower index; partial_sort is not stable, so without this the order
  // of ties would be unspecified.
  const auto nearer = [](const ThreadMatch& a, const ThreadMatch& b) {
    return a.deltaE < b.deltaE || (a.deltaE == b.deltaE && a.thread < b.thread);
  };
  // With 3 threads allowed and a count of 10, kept is 3, so the sort's middle iterator stays
  // inside the vector.
  const std::size_t kept = std::min(count, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), nearer);
  all.resize(kept);
  return all;
}

// The range is held by reference and has to outlive the dialog.
ThreadDialog::ThreadDialog(const ThreadRange& range, Colour colour, int current, const std::vector<int>& stash,
                           QWidget* parent)
    : QDialog(parent), range_(range), colour_(colour), current_(current), all_(range), stash_(range, stash) {
  setObjectName(QStringLiteral("ThreadDialog"));
  setWindowTitle(Tr(texts::kThreadTitle));
  setFont(WindowFont(11));
  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(Tr(texts::kThreadFilter));
  SearchEdit->setClearButtonEnabled(true);
  StashCheck = new QCheckBox(Tr(texts::kStashCount).arg(stash_.Allowed().size()), this);
  // Set before toggled is connected, so the first filling comes from the direct ShowThreads call
  // below and happens once.
  StashCheck->setChecked(!stash.empty());
  StashCheck->setVisible(!stash.empty());
  ThreadList = new QListWidget(this);
  ThreadList->setIconSize({kSwatchSide, kSwatchSide});
  ThreadList->setMinimumSize(360, 380);
  ShowThreads(stash.empty() ? all_ : stash_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(texts::kOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr(texts::kCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ThreadList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(SearchEdit, &QLineEdit::textChanged, this, &ThreadDialog::ShowMatching);
  connect(StashCheck, &QCheckBox::toggled, this, [this](bool only) {
    // Noted before the rebuild, because ShowThreads clears the list and then looks for current_ to
    // select it again.
    if (const QListWidgetItem* item = ThreadList->currentItem(); item != nullptr && IsThread(item))
      current_ = item->data(kThreadRole).toInt();
    ShowThreads(only ? stash_ : all_);
    // The new rows are all visible, so a search has to be applied again. A blank one is skipped,
    // as ShowMatching would move the selection ShowThreads has just restored to the first row.
    if (!SearchEdit->text().trimmed().isEmpty()) ShowMatching(SearchEdit->text());
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SearchEdit);
  layout->addWidget(StashCheck);
  layout->addWidget(ThreadList);
  layout->addWidget(buttons);
  SearchEdit->setFocus();
}

void ThreadDialog::ShowThreads(const ThreadSelection& offered) {
  ThreadList->clear();
  QListWidgetItem* selected = nullptr;
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  for (const ThreadMatch& near : NearestThreads(offered, colour_)) {
    QListWidgetItem* item = AddThread(ThreadList, range_, near.thread,
                                      ThreadText(range_, near.thread) + QStringLiteral("  (ΔE %1)")
                                                                            .arg(russian.toString(near.deltaE, 'f', 1)));
    item->setData(kNearestRole, true);
    // The first row found wins, so a current thread among the nearest is selected there and not in
    // the full part.
    if (near.thread == current_ && selected == nullptr) selected = item;
  }
  auto* separator = new QListWidgetItem(ThreadList);
  separator->setFlags(Qt::NoItemFlags);
  separator->setSizeHint({0, 6});
  for (const int thread : offered.Allowed()) {
    QListWidgetItem* item = AddThread(ThreadList, range_, thread, ThreadText(range_, thread));
    if (thread == current_ && selected == nullptr) selected = item;
  }
  if (selected != nullptr) {
    ThreadList->setCurrentItem(selected);
  } else {
    // Reached when current_ is -1 or not offered; row 0 is then the nearest thread. If nothing is
    // offered, row 0 is the separator, which Chosen turns down.
    ThreadList->setCurrentRow(0);
  }
  ThreadList->scrollToTop();
}

void ThreadDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list, shown just before, has scrolled to its current item; the nearest ten come first.
  ThreadList->scrollToTop();
}

void ThreadDialog::ShowMatching(const QString& text) {
  const QString wanted = text.trimmed();
  for (int row = 0; row < ThreadList->count(); ++row) {
    QListWidgetItem* item = ThreadList->item(row);
    if (!IsThread(item)) {
      item->setHidden(!wanted.isEmpty());
      continue;
    }
    const bool nearest = item->data(kNearestRole).toBool();
    // A search hides the nearest part, since its threads have rows in the full part too and would
    // be listed twice: "31" leaves one row for "DMC 310 Black".
    item->setHidden(wanted.isEmpty() ? false : nearest || !item->text().contains(wanted, Qt::CaseInsensitive));
  }
  // Makes the first visible thread current. If nothing matches, the current row stays where it
  // was, hidden, and Chosen gives no thread.
  for (int row = 0; row < ThreadList->count(); ++row) {
    if (!ThreadList->item(row)->isHidden() && IsThread(ThreadList->item(row))) {
      ThreadList->setCurrentRow(row);
      break;
    }
  }
}

std::optional<int> ThreadDialog::Chosen() const {
  const QListWidgetItem* item = ThreadList->currentItem();
  if (result() != QDialog::Accepted || item == nullptr || item->isHidden() || !IsThread(item)) return std::nullopt;
  return item->data(kThreadRole).toInt();
}

}  // namespace kanvik
