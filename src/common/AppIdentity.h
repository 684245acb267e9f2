#pragma once
// The application's fixed names, written into the program rather than read at run time.

namespace AppIdentity {
inline constexpr char reverseDnsName[] = "org.mirvale.Mirvale";
inline constexpr char organizationName[] = "Mirvale";
inline constexpr char applicationName[] = "Mirvale";
} // namespace AppIdentity
