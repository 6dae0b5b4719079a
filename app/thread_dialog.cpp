/*
 * Ranks a range's threads by their difference from a colour and lets the user pick one from a
 * searchable list. The constructor fills a single list in three parts: the nearest threads, a thin
 * separator, then the whole range in its own order. Thread rows carry their index into the range
 * under Qt::UserRole and the separator carries none, which is how ShowMatching and Chosen tell
 * them apart. Typing runs ShowMatching, which hides rows and moves the current one; Chosen reads
 * the current row once the dialog has been accepted.
 */
#include "app/thread_dialog.h"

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

QIcon Swatch(Colour colour) {
  QPixmap pixmap(kSwatchSide, kSwatchSide);
  pixmap.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  return {pixmap};
}

QString ThreadText(const ThreadRange& range, int index) {
  const Thread& thread = range.At(index);
  return QStringLiteral("%1 %2 %3")
      .arg(QString::fromUtf8(range.Brand().data(), static_cast<qsizetype>(range.Brand().size())),
           QString::fromUtf8(thread.number.data(), static_cast<qsizetype>(thread.number.size())),
           QString::fromUtf8(thread.name.data(), static_cast<qsizetype>(thread.name.size())));
}

// The list owns the item from its construction. The stored index is the thread's place in the
// range, not the row, since a near thread has two rows.
QListWidgetItem* AddThread(QListWidget* list, const ThreadRange& range, int index, const QString& text) {
  auto* item = new QListWidgetItem(Swatch(range.At(index).colour), text, list);
  item->setData(Qt::UserRole, index);
  return item;
}

}  // namespace

// Measures every thread but sorts only the part that is kept. A count above the range's size is
// lowered to it, so 10 asked of 6 threads gives 6, and an empty range gives an empty result.
std::vector<ThreadMatch> NearestThreads(const ThreadRange& range, Colour colour, std::size_t count) {
  const Lab lab = LabFromColour(colour);
  std::vector<ThreadMatch> all;
  all.reserve(range.Threads().size());
  // Threads() and Labs() are read with the same i, so they must run in parallel.
  for (std::size_t i = 0; i < range.Threads().size(); ++i)
    all.push_back({static_cast<int>(i), Ciede2000(lab, range.Labs()[i])});
  // The index settles equal differences, because partial_sort does not promise to keep equal
  // elements in their order.
  const auto nearer = [](const ThreadMatch& a, const ThreadMatch& b) {
    return a.deltaE < b.deltaE || (a.deltaE == b.deltaE && a.thread < b.thread);
  };
  const std::size_t kept = std::min(count, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(kept), all.end(), nearer);
  all.resize(kept);
  return all;
}

ThreadDialog::ThreadDialog(const ThreadRange& range, Colour colour, int current, QWidget* parent)
    : QDialog(parent), range_(range) {
  setObjectName(QStringLiteral("ThreadDialog"));
  setWindowTitle(Tr(texts::kThreadTitle));
  setFont(WindowFont(11));
  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(Tr(texts::kThreadFilter));
  SearchEdit->setClearButtonEnabled(true);
  ThreadList = new QListWidget(this);
  ThreadList->setIconSize({kSwatchSide, kSwatchSide});
  ThreadList->setMinimumSize(360, 380);

  // A fixed locale writes the difference with a decimal comma whatever the user's system is set
  // to: 2.34 shows as "2,3".
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  for (const ThreadMatch& near : NearestThreads(range, colour)) {
    QListWidgetItem* item = AddThread(ThreadList, range, near.thread,
                                      ThreadText(range, near.thread) + QStringLiteral("  (ΔE %1)")
                                                                           .arg(russian.toString(near.deltaE, 'f', 1)));
    item->setData(Qt::UserRole + 1, true);  // one of the nearest: shown whatever is searched
  }
  // Without flags the separator can be neither selected nor clicked, and without Qt::UserRole data
  // it is never taken for a thread.
  auto* separator = new QListWidgetItem(ThreadList);
  separator->setFlags(Qt::NoItemFlags);
  separator->setSizeHint({0, 6});
  for (std::size_t i = 0; i < range.Threads().size(); ++i) {
    QListWidgetItem* item = AddThread(ThreadList, range, static_cast<int>(i), ThreadText(range, static_cast<int>(i)));
    // The present thread is selected in the full list, even when it also stands among the nearest
    // above.
    if (static_cast<int>(i) == current) ThreadList->setCurrentItem(item);
  }
  if (current < 0) ThreadList->setCurrentRow(0);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(Tr(texts::kOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr(texts::kCancel));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(ThreadList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(SearchEdit, &QLineEdit::textChanged, this, &ThreadDialog::ShowMatching);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(SearchEdit);
  layout->addWidget(ThreadList);
  layout->addWidget(buttons);
  SearchEdit->setFocus();
}

// A search hides the separator and the nearest rows, leaving each match once, from the full list.
// Blanks around the text are ignored, so " 310 " finds what "310" finds, and an empty search shows
// every row again.
void ThreadDialog::ShowMatching(const QString& text) {
  const QString wanted = text.trimmed();
  for (int row = 0; row < ThreadList->count(); ++row) {
    QListWidgetItem* item = ThreadList->item(row);
    if (!item->data(Qt::UserRole).isValid()) {
      item->setHidden(!wanted.isEmpty());
      continue;
    }
    const bool nearest = item->data(Qt::UserRole + 1).toBool();
    item->setHidden(wanted.isEmpty() ? false : nearest || !item->text().contains(wanted, Qt::CaseInsensitive));
  }
  // The first visible thread becomes current, so accepting takes the top match. When nothing
  // matches, every row is hidden and Chosen returns nothing.
  for (int row = 0; row < ThreadList->count(); ++row) {
    if (!ThreadList->item(row)->isHidden() && ThreadList->item(row)->data(Qt::UserRole).isValid()) {
      ThreadList->setCurrentRow(row);
      break;
    }
  }
}

// A current row alone is no answer: the dialog must have been accepted, and the row must be
// visible and hold a thread.
std::optional<int> ThreadDialog::Chosen() const {
  const QListWidgetItem* item = ThreadList->currentItem();
  if (result() != QDialog::Accepted || item == nullptr || item->isHidden() || !item->data(Qt::UserRole).isValid())
    return std::nullopt;
  return item->data(Qt::UserRole).toInt();
}

}  // namespace kanvik
