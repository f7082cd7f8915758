/*
 * Carries settings text between C++ and the page's localStorage through two embedded JavaScript
 * functions. Both catch what the storage throws and hand back text instead, so a refusal reaches
 * C++ as an ordinary answer. TakeText copies and frees each answer, then Read decodes its leading
 * letter into a state, while Replace takes an empty answer as success.
 */
#include "platform/web/local_storage_settings.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

namespace fc {

namespace {

// Each returns a malloc'ed UTF-8 text that the caller frees. Reading answers
// "m" (nothing stored), "r<text>" (read) or "e<reason>" (storage refused);
// writing answers "" or the reason it was refused.
// clang-format off
EM_JS(char*, fc_local_storage_get, (const char* key), {
  var answer;
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    // The tag keeps a missing entry apart from a stored empty text: null becomes "m", while ""
    // becomes "r", which Read turns into State::Read with empty text.
    answer = text === null ? "m" : "r" + text;
  } catch (error) {
    answer = "e" + String(error && error.message ? error.message : error);
  }
  var size = lengthBytesUTF8(answer) + 1;
  var memory = _malloc(size);
  stringToUTF8(answer, memory, size);
  return memory;
});

EM_JS(char*, fc_local_storage_set, (const char* key, const char* text), {
  var answer = "";
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
  } catch (error) {
    answer = String(error && error.name ? error.name : error);
    // Replace treats an empty answer as success, so an error whose name is empty still needs some
    // text here.
    if (!answer) answer = "refused";
  }
  var size = lengthBytesUTF8(answer) + 1;
  var memory = _malloc(size);
  stringToUTF8(answer, memory, size);
  return memory;
});
// clang-format on

std::string TakeText(char* text) {
  // Owning the buffer before copying it frees it even if building the string throws.
  const std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
  return owned ? std::string(owned.get()) : std::string("e") + "no answer from the page";
}

}  // namespace

SettingsMedium::Stored LocalStorageSettings::Read() const {
  const std::string answer = TakeText(fc_local_storage_get(key_.c_str()));
  Stored stored;
  if (answer.empty() || answer[0] == 'm') return stored;
  if (answer[0] == 'r') {
    stored.state = Stored::State::Read;
    stored.text = answer.substr(1);
  } else {
    stored.state = Stored::State::Unreadable;
    stored.reason = "the browser's storage refused: " + answer.substr(1);
  }
  return stored;
}

SettingsMedium::SetAside LocalStorageSettings::PutAsideUnusable() {
  return {true, "; started from defaults, and it stays stored until the next save replaces it"};
}

std::string LocalStorageSettings::Replace(const std::string& text) {
  std::string refused = TakeText(fc_local_storage_set(key_.c_str(), text.c_str()));
  return refused.empty() ? std::string() : "the browser's storage refused the write (" + refused + ")";
}

std::string LocalStorageSettings::Describe() const { return "settings entry '" + key_ + "' in the browser's storage"; }

}  // namespace fc
