/*
 * Builds amount texts from a sign and a string of digits, so grouping and shortening only cut
 * strings and never round. The int32_t overloads widen the amount and call the int64_t ones.
 */
#include "services/format_number.hpp"

namespace {

// The sign and the decimal digits of the magnitude (INT64_MIN included).
struct Digits {
  std::string sign;
  std::string text;
};

Digits Split(int64_t amount) {
  // Subtracting in unsigned arithmetic avoids negating INT64_MIN, whose magnitude does not fit in
  // int64_t.
  const uint64_t magnitude =
      amount < 0 ? uint64_t{0} - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  return {amount < 0 ? "-" : "", std::to_string(magnitude)};
}

}  // namespace

std::string FormatNumber::FormatAddChar(int64_t amount, std::string_view separator) const {
  const Digits d = Split(amount);
  if (d.text.size() < 4) return d.sign + d.text;
  std::string out = d.sign;
  // The first group takes the leftover digits: 7 digits give a head of 1, as in 1.234.567, and 6
  // digits a full 3.
  const size_t head = d.text.size() % 3 == 0 ? 3 : d.text.size() % 3;
  out.append(d.text, 0, head);
  for (size_t i = head; i < d.text.size(); i += 3) {
    out.append(separator);
    out.append(d.text, i, 3);
  }
  return out;
}

std::string FormatNumber::FormatAddChar(int32_t amount, std::string_view separator) const {
  return FormatAddChar(int64_t{amount}, separator);
}

std::string FormatNumber::FormatShorter(int64_t amount) const {
  const Digits d = Split(amount);
  const size_t length = d.text.size();
  if (length <= 3) return d.sign + d.text;
  // The number of digits below the unit: 1234567 has 7 digits, so cut is 6, one digit after the
  // point is kept and the text is 1.2M.
  const size_t cut = length >= 10 ? 9 : (length >= 7 ? 6 : 3);
  const char letter = length >= 10 ? 'B' : (length >= 7 ? 'M' : 'K');
  std::string out = d.text.substr(0, length - cut) + "." + d.text[length - cut];
  // "1.0" becomes "1"; the zeros before the point are never reached, the point stops it.
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return d.sign + out + letter;
}

std::string FormatNumber::FormatShorter(int32_t amount) const {
  return FormatShorter(int64_t{amount});
}
