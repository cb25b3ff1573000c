#include "support/RecordingPrinter.h"

#include "common/Failure.h"

namespace quillarde {

bool RecordingPrinter::Execute() {
  ++dialogsShown;
  calls.push_back("dialog");
  return acceptDialog;
}

int RecordingPrinter::DeviceCaps(DeviceCap cap) {
  const auto index = static_cast<std::size_t>(cap);
  calls.push_back("caps " + std::to_string(index));
  return caps[index];
}

void RecordingPrinter::BeginDoc(const std::string& title) {
  calls.push_back("begin " + title);
  cursor_.Reset();
  jobs.push_back(Job{title, {{}}, {}, false, false});
}

std::size_t RecordingPrinter::FormatRange(const std::string& text, std::size_t from,
                                          const TwipsRect& area) {
  calls.push_back("page");
  if (failOnPage && ++pagesLaidOut_ == *failOnPage) throw Failure(failure);
  const PageGrid grid{(area.right - area.left) / cellWidth, (area.bottom - area.top) / cellHeight};
  LaidOutPage page = cursor_.LayOut(text, from, grid);
  Job& job = jobs.back();
  job.pages.back() = std::move(page.rows);
  job.areas.push_back(area);
  return page.next;
}

void RecordingPrinter::NewPage() {
  calls.push_back("new page");
  jobs.back().pages.emplace_back();
}

void RecordingPrinter::EndDoc() {
  calls.push_back("end");
  jobs.back().ended = true;
}

void RecordingPrinter::AbortDoc() {
  calls.push_back("abort");
  jobs.back().aborted = true;
}

void RecordingPrinter::ProcessPendingEvents() {
  calls.push_back("events");
  if (onEvents) onEvents();
}

std::vector<std::string> RecordingPrinter::Rows(std::size_t job) const {
  std::vector<std::string> rows;
  for (const auto& page : jobs.at(job).pages) rows.insert(rows.end(), page.begin(), page.end());
  return rows;
}

}  // namespace quillarde
