// Masks credentials in text bound for a log line: the values of JSON
// members whose name speaks of a token, a password, a secret or
// authorisation. Archive requests carry the user's token and the HTTP
// client logs request bodies and replies, so the SDK log (KestroSdk::Log)
// passes every line through here; header collections are masked by name
// where they are printed (HeaderText).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Kestro {

inline constexpr const char* kMaskedText = "***";

// Whether a member or header name names a credential.
bool IsSecretName(std::string_view name);
// The text with every credential member's value replaced by "***". Text
// that is not JSON passes through unchanged apart from such members.
std::string MaskSecrets(std::string_view text);
// A header collection's text form for log lines: "" for none, otherwise
// "[name, value]" pairs, credential values masked.
std::string HeaderText(const std::optional<std::map<std::string, std::string>>& header);

}  // namespace Kestro
