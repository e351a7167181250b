// Masks credentials in text bound for a log line: the values of JSON
// members whose name speaks of a token, a password, a secret or
// authorisation, and "name: value" / "[name, value]" pairs of such headers.
// Archive requests carry the user's token and the HTTP client logs request
// bodies and headers, so every SDK log line that may hold them goes through
// here.
#pragma once

#include <string>
#include <string_view>

namespace Kestro {

inline constexpr const char* kMaskedText = "***";

// Whether a member or header name names a credential.
bool IsSecretName(std::string_view name);
// The text with every credential value replaced by kMaskedText.
std::string MaskSecrets(const std::string& text);

}  // namespace Kestro
