// Masks credentials in text bound for a log line. Archive requests carry
// the user's token and the HTTP client logs request bodies, URLs and
// replies, so the SDK log (KestroSdk::Log) passes every line through here;
// header collections are masked by name where they are printed
// (HeaderText).
//
// The rule, in one place:
// - A name is split into words at '_', '-', '.', blanks and lower-to-upper
//   case changes ("user_token", "userToken" and "USER_TOKEN" are the words
//   user + token). It names a credential when its last word is one of
//   kSecretLastWords, or its last two words are one of kSecretLastPairs
//   ("private_key", "BYTE_DANCE_AES_KEY"). Whole words only: "tokens_spent"
//   and "design" are not credentials.
// - In JSON: the value of every member with such a name is masked, at any
//   depth; an array or object value has each of its scalars masked and
//   keeps its shape. Member names are read with their escapes decoded
//   ("\u0074oken" is "token").
// - A JSON string whose text is itself JSON is masked the same way (and
//   written back escaped); a string or plain text holding a URL query has
//   the values of credential parameters masked ("?sign=***&id=7").
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Kestro {

inline constexpr const char* kMaskedText = "***";

// Whether a member, header or query parameter name names a credential.
bool IsSecretName(std::string_view name);
// The text with every credential value replaced by "***". Text that is not
// JSON passes through unchanged apart from such members and parameters.
std::string MaskSecrets(std::string_view text);
// A header collection's text form for log lines: "" for none, otherwise
// "[name, value]" pairs, credential values masked.
std::string HeaderText(const std::optional<std::map<std::string, std::string>>& header);

}  // namespace Kestro
