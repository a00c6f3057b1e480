// SPDX-License-Identifier: MIT
package example;

/**
 * The folder of the jar that JNA loads the library from here. It names JNA
 * itself, so that the Maven project compiles only where JNA came with the
 * library's coordinates, as the library's pom must bring it.
 */
final class NativePlatform {
    private NativePlatform() {}

    static String folder() {
        return com.sun.jna.Platform.RESOURCE_PREFIX;
    }
}
