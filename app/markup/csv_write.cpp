#include "markup/csv_write.h"

namespace {

// The record's texts come from whoever printed the page. A spreadsheet takes a cell that
// begins with one of these as a formula (a tab or CR before one is skipped by some), so such a
// cell is written with an apostrophe before it, which shows it as text.
bool MightRunAsFormula(std::string_view field) {
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

}  // namespace

std::string CCSVWrite::QuoteField(std::string_view field) {
  const bool guarded = MightRunAsFormula(field);
  std::string out;
  out.reserve(field.size() + 3);
  if (guarded) out += '\'';
  for (const char c : field) {
    out += c;
    if (c == '"') out += '"';
  }
  // A CR unquoted would end the row for every reader that takes CR LF or CR as a line end.
  const bool quote = guarded || field.empty() || field.find_first_of(",\n\r\"") != std::string_view::npos ||
                     field.front() == ' ' || field.back() == ' ';
  if (quote) out = '"' + out + '"';
  return out;
}

void CCSVWrite::AddField(std::string_view field) {
  m_line += QuoteField(field);
  m_line += ',';
}

void CCSVWrite::EndRow() {
  if (!m_line.empty() && m_line.back() == ',') m_line.pop_back();
  m_line += '\n';
}
