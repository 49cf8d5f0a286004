#pragma once
// Typed, scrambled access to the preference store for the player's progress. Key and value are
// scrambled with the device identifier, so entries cannot be read as text and belong to this
// device. A plain entry of the same name is moved into the scrambled form when first read.
// Every write saves the store to disk before it returns.
//   PlayerPrefsHelper::SetInt("Save_DeathLvl", 3);
//   const int stage = PlayerPrefsHelper::GetInt("Save_DeathLvl", 0);
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class PlayerPrefsHelper {
public:
    // A missing key gives the default and writes nothing. A stored value that does not read as
    // the type (or does not decrypt) is logged, replaced by the default and the default returned.
    static int GetInt(const std::string& key, int defaultValue);
    static void SetInt(const std::string& key, int value);
    static bool GetBool(const std::string& key);  // any non-zero integer is true
    static void SetBool(const std::string& key, bool value);
    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    // Bytes that are not UTF-8 are stored as U+FFFD (with a warning), so the entry reads back.
    static void SetString(const std::string& key, const std::string& value);

    // A plain entry named key counts (it is not moved by this check).
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Plain float entries key+".x", ".y", ".z" (and ".w"), not scrambled.
    static glm::vec3 GetVector3(const std::string& key, const glm::vec3& defaultValue = glm::vec3(0));
    static void SetVector3(const std::string& key, const glm::vec3& value);
    static glm::quat GetQuaternion(const std::string& key,
                                   const glm::quat& defaultValue = glm::quat(1, 0, 0, 0));
    static void SetQuaternion(const std::string& key, const glm::quat& value);

    // The stored texts: decimal digits; shortest round-trip decimal with a point for floats.
    static std::string IntText(int value);
    static std::string FloatText(float value);
    // Decimal parses that allow surrounding blanks and a sign (floats also an exponent).
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    // The store key of a logical key on this device.
    static std::string ScrambledKey(const std::string& key);

private:
    static void Flush();
    static void WriteScrambled(const std::string& key, const std::string& text);
    // Steps of a typed read: the decrypted text, or nullopt when it does not decrypt.
    static std::optional<std::string> ReadScrambled(const std::string& key, const std::string& defaultText);
    static void ReportUnreadable(std::string_view typeName, const std::string& key);
};

}  // namespace game
