package org.nalo.ovix;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/** A run of {@link OvixChild} in a virtual machine of its own. */
final class ChildVm {
    final String mode;
    int status;
    String stdout;
    String stderr;

    private ChildVm(String mode) {
        this.mode = mode;
    }

    static ChildVm run(String mode) throws IOException, InterruptedException {
        return runAll(mode).get(0);
    }

    // Starts every child before waiting for any, as a virtual machine takes a while to
    // start. The output goes to files, so no child waits for its pipe to be read.
    static List<ChildVm> runAll(String... modes) throws IOException, InterruptedException {
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator
                      + "java";
        List<Process> processes = new ArrayList<>();
        List<File[]> files = new ArrayList<>();
        for (String mode : modes) {
            List<String> cmd = new ArrayList<>();
            cmd.add(java);
            cmd.add("-Djava.library.path=" + System.getProperty("java.library.path"));
            cmd.add("-cp");
            cmd.add(System.getProperty("java.class.path"));
            cmd.add("org.nalo.ovix.OvixChild");
            cmd.add(mode);
            File out = File.createTempFile("ovix-child", ".out");
            File err = File.createTempFile("ovix-child", ".err");
            ProcessBuilder pb = new ProcessBuilder(cmd).redirectOutput(out).redirectError(err);
            // The library's messages quote system error texts, which follow the locale.
            pb.environment().put("LC_ALL", "C");
            processes.add(pb.start());
            files.add(new File[] {out, err});
        }
        List<ChildVm> runs = new ArrayList<>();
        for (int k = 0; k < modes.length; k++) {
            ChildVm c = new ChildVm(modes[k]);
            c.status = processes.get(k).waitFor();
            c.stdout = readAndDelete(files.get(k)[0]);
            c.stderr = readAndDelete(files.get(k)[1]);
            runs.add(c);
        }
        return runs;
    }

    private static String readAndDelete(File f) throws IOException {
        String text = new String(Files.readAllBytes(f.toPath()), StandardCharsets.UTF_8);
        Files.delete(f.toPath());
        return text;
    }
}
