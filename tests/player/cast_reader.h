// Reads an asciicast v2 file strictly enough for the player's tests: a header object with
// version 2, width 80 and height 25, then lines [time, "o", "data"] with rising times and
// properly escaped JSON strings.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace player_test {

struct CastEvent {
  double time;
  std::string data;
};

// Splits an event line and unescapes its data; false when the line is not such an event.
inline bool parse_cast_event(const std::string& line, CastEvent& event) {
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) return false;
  event.time = std::stod(line.substr(1, comma - 1));
  const std::string kind = ", \"o\", \"";
  if (line.compare(comma, kind.size(), kind) != 0) return false;
  event.data.clear();
  for (std::size_t i = comma + kind.size(); i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') return i + 2 == line.size();
    if (static_cast<unsigned char>(c) < 0x20) return false;  // raw control bytes are not JSON
    if (c != '\\') {
      event.data += c;
      continue;
    }
    if (++i >= line.size()) return false;
    const char e = line[i];
    if (e == 'n') {
      event.data += '\n';
    } else if (e == 'r') {
      event.data += '\r';
    } else if (e == '"' || e == '\\' || e == '/') {
      event.data += e;
    } else if (e == 'u' && i + 4 < line.size()) {
      const int code = std::stoi(line.substr(i + 1, 4), nullptr, 16);
      if (code >= 0x80) return false;  // the writer escapes only ASCII controls
      event.data += static_cast<char>(code);
      i += 4;
    } else {
      return false;
    }
  }
  return false;
}

// The events of a cast, or an error message saying which line is wrong.
inline std::vector<CastEvent> read_cast(const std::string& text, std::string& error) {
  std::istringstream lines(text);
  std::string header;
  std::getline(lines, header);
  for (const char* field : {"\"version\": 2", "\"width\": 80", "\"height\": 25"}) {
    if (header.front() != '{' || header.back() != '}' || header.find(field) == std::string::npos) {
      error = "header " + header + " lacks " + field;
      return {};
    }
  }
  std::vector<CastEvent> events;
  std::string line;
  for (int number = 2; std::getline(lines, line); ++number) {
    CastEvent event;
    if (!parse_cast_event(line, event)) {
      error = "line " + std::to_string(number) + " is not an output event: " + line.substr(0, 60);
      return {};
    }
    if (!events.empty() && event.time <= events.back().time) {
      error = "line " + std::to_string(number) + ": time does not increase";
      return {};
    }
    events.push_back(std::move(event));
  }
  return events;
}

}  // namespace player_test
