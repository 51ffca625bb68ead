#pragma once

namespace velloran {

// The maker's web server and the pages the program links to or asks.
inline constexpr const char* MakerHost = "www.example.com";
inline constexpr const char* HomePagePath = "/HOME/default.asp?frompg=QL8140";
// the device code names the section of the download page
inline constexpr const char* DownloadPagePath = "/Home/download/download.asp#QD8140";
// followed by the software code; the answer's body reads like "VER. 1.003"
inline constexpr const char* VersionQueryPath = "/home/download/GetversionSW.asp?nomesw=";

} // namespace velloran
