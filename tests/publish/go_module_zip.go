// SPDX-License-Identifier: MIT

// Writes what a Go module proxy serves for one version of the module in a
// directory, as GOPROXY=file://DIR reads it: DIR/PATH/@v/list, VERSION.info,
// VERSION.mod and VERSION.zip. The zip follows the go command's rules for
// module zips: every file under MODULE@VERSION/, regular files only (no
// symbolic links), nothing from a subdirectory with a go.mod of its own, a
// vendor directory or a version control directory, valid file names that do
// not collide when case is ignored, and the size limits.
//
//	go run go_module_zip.go -module PATH -version vX.Y.Z -dir MODULE_DIR -proxy DIR
package main

import (
	"archive/zip"
	"encoding/json"
	"errors"
	"flag"
	"fmt"
	"io"
	"io/fs"
	"os"
	"path"
	"path/filepath"
	"sort"
	"strings"
	"time"
	"unicode"
)

const (
	maxZipFile = 500 << 20
	maxGoMod   = 16 << 20
	maxLicense = 16 << 20
)

func main() {
	module := flag.String("module", "", "the module path")
	version := flag.String("version", "", "the version, vMAJOR.MINOR.PATCH")
	dir := flag.String("dir", "", "the module's directory, where its go.mod is")
	proxy := flag.String("proxy", "", "the proxy directory to write into")
	flag.Parse()
	if *module == "" || !strings.HasPrefix(*version, "v") || *dir == "" || *proxy == "" {
		fmt.Fprintln(os.Stderr, "usage: go_module_zip -module PATH -version vX.Y.Z -dir MODULE_DIR -proxy DIR")
		os.Exit(2)
	}
	if err := write(*module, *version, *dir, *proxy); err != nil {
		fmt.Fprintln(os.Stderr, "go_module_zip:", err)
		os.Exit(1)
	}
}

func write(module, version, dir, proxy string) error {
	goMod, err := os.ReadFile(filepath.Join(dir, "go.mod"))
	if err != nil {
		return err
	}
	if declared := modulePath(goMod); declared != module {
		return fmt.Errorf("go.mod declares module %q, not %q", declared, module)
	}
	files, err := moduleFiles(dir)
	if err != nil {
		return err
	}
	escaped, err := escapePath(module)
	if err != nil {
		return err
	}
	versions := filepath.Join(proxy, filepath.FromSlash(escaped), "@v")
	if err := os.MkdirAll(versions, 0o755); err != nil {
		return err
	}
	if err := writeZip(filepath.Join(versions, version+".zip"), module+"@"+version, dir, files); err != nil {
		return err
	}
	info, err := json.Marshal(struct {
		Version string
		Time    string
	}{version, time.Now().UTC().Format(time.RFC3339)})
	if err != nil {
		return err
	}
	if err := os.WriteFile(filepath.Join(versions, version+".info"), info, 0o644); err != nil {
		return err
	}
	if err := os.WriteFile(filepath.Join(versions, version+".mod"), goMod, 0o644); err != nil {
		return err
	}
	return os.WriteFile(filepath.Join(versions, "list"), []byte(version+"\n"), 0o644)
}

// modulePath is the path of go.mod's module line.
func modulePath(goMod []byte) string {
	for _, line := range strings.Split(string(goMod), "\n") {
		fields := strings.Fields(line)
		if len(fields) >= 2 && fields[0] == "module" {
			return strings.Trim(fields[1], `"`)
		}
	}
	return ""
}

// moduleFiles lists the files of the module in dir, slash-separated and
// relative to it, and checks their names and sizes.
func moduleFiles(dir string) ([]string, error) {
	var files []string
	var total int64
	folded := map[string]string{}
	err := filepath.WalkDir(dir, func(file string, entry fs.DirEntry, err error) error {
		if err != nil {
			return err
		}
		name, err := filepath.Rel(dir, file)
		if err != nil {
			return err
		}
		name = filepath.ToSlash(name)
		if entry.IsDir() {
			if name == "." {
				return nil
			}
			switch entry.Name() {
			case ".git", ".hg", ".svn", ".bzr", "vendor":
				return filepath.SkipDir
			}
			// A nested module is a module of its own.
			if _, err := os.Stat(filepath.Join(file, "go.mod")); err == nil {
				return filepath.SkipDir
			}
			return nil
		}
		if !entry.Type().IsRegular() {
			return nil
		}
		if err := checkFilePath(name); err != nil {
			return err
		}
		key := strings.ToLower(name)
		if other, seen := folded[key]; seen {
			return fmt.Errorf("%s and %s differ only in case", other, name)
		}
		folded[key] = name
		stat, err := entry.Info()
		if err != nil {
			return err
		}
		switch {
		case name == "go.mod" && stat.Size() > maxGoMod:
			return fmt.Errorf("go.mod is larger than %d bytes", maxGoMod)
		case name == "LICENSE" && stat.Size() > maxLicense:
			return fmt.Errorf("LICENSE is larger than %d bytes", maxLicense)
		}
		total += stat.Size()
		files = append(files, name)
		return nil
	})
	if err != nil {
		return nil, err
	}
	if total > maxZipFile {
		return nil, fmt.Errorf("the module's files add up to %d bytes, more than %d", total, maxZipFile)
	}
	sort.Strings(files)
	return files, nil
}

// checkFilePath holds a file's path to the go command's rules for the
// names in a module zip.
func checkFilePath(name string) error {
	for _, element := range strings.Split(name, "/") {
		if element == "" || element == "." || element == ".." {
			return fmt.Errorf("%q: an empty, . or .. path element", name)
		}
		for _, r := range element {
			if !unicode.IsLetter(r) && !('0' <= r && r <= '9') && !strings.ContainsRune(" !#$%&()+,-.=@[]^_{}~", r) {
				return fmt.Errorf("%q: %q is not allowed in a module's file names", name, r)
			}
		}
		if strings.HasSuffix(element, ".") || strings.HasSuffix(element, " ") || strings.HasSuffix(element, "~") {
			return fmt.Errorf("%q: an element ends in a dot, a blank or a tilde", name)
		}
		short := strings.ToUpper(strings.SplitN(element, ".", 2)[0])
		for _, reserved := range []string{"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
			"COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"} {
			if short == reserved {
				return fmt.Errorf("%q: %s is a reserved name on Windows", name, reserved)
			}
		}
	}
	if path.Clean(name) != name {
		return fmt.Errorf("%q is not a clean path", name)
	}
	return nil
}

// escapePath is the path as proxies store it: each capital letter as ! and
// the letter in lower case.
func escapePath(module string) (string, error) {
	var escaped strings.Builder
	for _, r := range module {
		switch {
		case r == '!' || r >= unicode.MaxASCII:
			return "", errors.New("a module path of ASCII without '!' is all this writes")
		case 'A' <= r && r <= 'Z':
			escaped.WriteByte('!')
			escaped.WriteRune(unicode.ToLower(r))
		default:
			escaped.WriteRune(r)
		}
	}
	return escaped.String(), nil
}

func writeZip(file, prefix, dir string, files []string) (err error) {
	out, err := os.Create(file)
	if err != nil {
		return err
	}
	defer func() {
		if closeErr := out.Close(); err == nil {
			err = closeErr
		}
	}()
	archive := zip.NewWriter(out)
	for _, name := range files {
		writer, err := archive.CreateHeader(&zip.FileHeader{Name: prefix + "/" + name, Method: zip.Deflate})
		if err != nil {
			return err
		}
		in, err := os.Open(filepath.Join(dir, filepath.FromSlash(name)))
		if err != nil {
			return err
		}
		_, err = io.Copy(writer, in)
		in.Close()
		if err != nil {
			return err
		}
	}
	return archive.Close()
}
