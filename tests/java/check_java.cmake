# SPDX-License-Identifier: MIT
# Builds and tests the Java library with Maven, offline, from Debian's Maven
# repository (MODE package: the jar, its sources and Javadoc jars, the JUnit
# tests against FIXTURE, which the program REFERENCE writes first, and an install into WORK_DIR's own local
# repository), or builds and runs a program outside the checkout against
# what that made (MODE consumer): with javac and the jar and JNA alone, and
# as a Maven project that names the library's coordinates alone; or runs the
# benchmark BENCH against its C side BENCH_C once, briefly (MODE bench).
#
#   cmake -DMODE=package|consumer -DMAVEN=<mvn> -DJAVA=<java> -DJAVAC=<javac> -DPOM=<pom.xml>
#         -DSETTINGS=<settings.xml> -DNATIVE_DIR=<dir> -DFIXTURE=<file> -DREFERENCE=<program>
#         -DWORK_DIR=<dir>
#         [-DCONSUMER=<dir> -DGOLDEN=<what its program prints> -DDOC=<docs/java.md>]
#         [-DBENCH=<Bench.java> -DBENCH_C=<program>] -P check_java.cmake
# Prints "skipped: " and passes where a tool or a Debian package is missing.

set(debian_repo /usr/share/maven-repo)
set(packages "default-jdk-headless maven libjna-java junit5 libmaven-resources-plugin-java \
libmaven-compiler-plugin-java libsurefire-java libmaven-jar-plugin-java \
libmaven-source-plugin-java libmaven-javadoc-plugin-java libmaven-install-plugin-java")
foreach(tool MAVEN JAVA JAVAC)
  if(NOT ${tool} OR NOT EXISTS "${${tool}}")
    string(TOLOWER "${tool}" name)
    string(REPLACE "maven" "mvn" name "${name}")
    message("skipped: no ${name} found (Debian: apt-get install ${packages})")
    return()
  endif()
endforeach()
# What the pom takes from Debian's repository, and the package of each.
set(needed
    "net/java/dev/jna/jna/5.13.0=libjna-java"
    "org/junit/jupiter/junit-jupiter-engine/5.9.2=junit5"
    "org/junit/jupiter/junit-jupiter-params/5.9.2=junit5"
    "org/apache/maven/plugins/maven-resources-plugin/3.3.0=libmaven-resources-plugin-java"
    "org/apache/maven/plugins/maven-compiler-plugin/3.10.1=libmaven-compiler-plugin-java"
    "org/apache/maven/plugins/maven-surefire-plugin/2.22.3=libsurefire-java"
    "org/apache/maven/surefire/surefire-junit-platform/2.22.3=libsurefire-java"
    "org/apache/maven/plugins/maven-jar-plugin/3.3.0=libmaven-jar-plugin-java"
    "org/apache/maven/plugins/maven-source-plugin/3.2.1=libmaven-source-plugin-java"
    "org/apache/maven/plugins/maven-javadoc-plugin/3.4.1=libmaven-javadoc-plugin-java"
    "org/apache/maven/plugins/maven-install-plugin/3.1.0=libmaven-install-plugin-java")
set(missing "")
foreach(entry IN LISTS needed)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 path)
  list(GET entry 1 debian_package)
  if(NOT IS_DIRECTORY "${debian_repo}/${path}")
    list(APPEND missing ${debian_package})
  endif()
endforeach()
if(missing)
  list(REMOVE_DUPLICATES missing)
  list(JOIN missing " " missing)
  message("skipped: Debian's Maven repository lacks what the build needs "
          "(Debian: apt-get install ${missing})")
  return()
endif()

set(repository "${WORK_DIR}/repository")
set(build "${WORK_DIR}/build")
set(maven_options -B -ntp -Dstyle.color=never -o -Daether.offline.protocols=file -s "${SETTINGS}"
                  "-Dmaven.repo.local=${repository}")

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${directory}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  message("${output}")
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "failed (${status}): ${ARGN}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "package")
  set(directory "${WORK_DIR}")
  file(MAKE_DIRECTORY "${directory}")
  run("${REFERENCE}" "${FIXTURE}")
  file(REMOVE_RECURSE "${build}")
  run("${MAVEN}" ${maven_options} -f "${POM}" "-Dsmc.native.dir=${NATIVE_DIR}"
      "-Dsmc.reference.fixture=${FIXTURE}" "-Dsmc.build.directory=${build}" install)
  # Surefire's summary says how many ran; none skipped: the fixture is there.
  if(NOT output MATCHES "Tests run: [1-9][0-9]*, Failures: 0, Errors: 0, Skipped: 0\n")
    message(FATAL_ERROR "the JUnit tests did not all run")
  endif()
  foreach(suffix "" "-sources" "-javadoc")
    if(NOT EXISTS "${build}/smc-format-1.5.1${suffix}.jar")
      message(FATAL_ERROR "no smc-format-1.5.1${suffix}.jar in ${build}")
    endif()
  endforeach()
elseif(MODE STREQUAL "consumer")
  set(jar "${build}/smc-format-1.5.1.jar")
  set(jna "${repository}/net/java/dev/jna/jna/5.13.0/jna-5.13.0.jar")
  if(NOT EXISTS "${jar}" OR NOT EXISTS "${jna}")
    message(FATAL_ERROR "no ${jar} or ${jna}: java_tests makes them")
  endif()
  file(READ "${GOLDEN}" expected)
  # The page shows the same program and what it prints.
  file(READ "${CONSUMER}/src/main/java/example/Monitor.java" program)
  string(FIND "${program}" "package example;" start)
  string(SUBSTRING "${program}" ${start} -1 program)
  file(READ "${DOC}" page)
  string(FIND "${page}" "```java\n${program}```\n" shown)
  string(FIND "${page}" "```text\n${expected}```\n" printed)
  if(shown EQUAL -1 OR printed EQUAL -1)
    message(FATAL_ERROR "${DOC} does not show Monitor.java and what it prints as they are")
  endif()
  set(source src/main/java/example/Monitor.java)
  # With javac, the jar and JNA alone, as a user who downloads the two.
  set(directory "${WORK_DIR}/consumer-javac")
  file(REMOVE_RECURSE "${directory}")
  file(MAKE_DIRECTORY "${directory}/classes")
  run("${JAVAC}" -Xlint:all -Werror -d classes -cp "${jar}" "${CONSUMER}/${source}")
  run("${JAVA}" -cp "classes:${jar}:${jna}" example.Monitor)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the program printed\n${output}instead of\n${expected}")
  endif()
  # With Maven, by the library's coordinates, from the local repository
  # that java_tests installed it into.
  set(directory "${WORK_DIR}/consumer-maven")
  file(REMOVE_RECURSE "${directory}")
  file(COPY "${CONSUMER}/pom.xml" "${CONSUMER}/src" DESTINATION "${directory}")
  run("${MAVEN}" ${maven_options} compile)
  run("${JAVA}" -cp "target/classes:${jar}:${jna}" example.Monitor)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "the Maven project's program printed\n${output}instead of\n${expected}")
  endif()
elseif(MODE STREQUAL "bench")
  set(jar "${build}/smc-format-1.5.1.jar")
  set(jna "${repository}/net/java/dev/jna/jna/5.13.0/jna-5.13.0.jar")
  set(directory "${WORK_DIR}/bench")
  file(REMOVE_RECURSE "${directory}")
  file(MAKE_DIRECTORY "${directory}/classes")
  run("${JAVAC}" -Xlint:all -Werror -d classes -cp "${jar}" "${BENCH}")
  run("${JAVA}" -cp "classes:${jar}:${jna}" Bench "${BENCH_C}" 2)
  if(NOT output MATCHES "SmcType.SP78.decodeFloats +[0-9.]+ +[0-9.]+ +[0-9.]+\n")
    message(FATAL_ERROR "the benchmark printed no table")
  endif()
else()
  message(FATAL_ERROR "MODE must be package, consumer or bench, not '${MODE}'")
endif()
