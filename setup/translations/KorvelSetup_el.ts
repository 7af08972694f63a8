<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el" sourcelanguage="en">
<context>
    <name>korvel::setup::CopyingDialog</name>
    <message>
        <source>Copying installation files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::DestinationDialog</name>
    <message>
        <source>Choose Destination Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which directory do you want to install this program into?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To install to the directory displayed below, click Next.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To install to a different directory, click Browse and select another directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destination Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::DiskChangeDialog</name>
    <message>
        <source>Setup needs the next disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please insert disk number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proceed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::FinishDialog</name>
    <message>
        <source>Setup complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::FolderDialog</name>
    <message>
        <source>Select folder in start menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Program Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xisting Folders</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::Installer</name>
    <message>
        <source>Setup cannot write to the folder %1. Choose another folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the folder as a full path, starting with /.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installation was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup files end too early.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup files could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup files are damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder could not be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setup file %1 is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the earlier file could not be moved aside</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file could not be put in place</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::RebootDialog</name>
    <message>
        <source>Reboot windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, I would like to reboot windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No, I would not like to reboot windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::SetupFlow</name>
    <message>
        <source>Setup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::TForm1</name>
    <message>
        <source>Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>superior audio performance for extreme gamers</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::Uninstaller</name>
    <message>
        <source>Korvel Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Korvel and everything its setup installed?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvel has been removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These files were changed since the installation and were left in place:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of the installation is missing or damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of the installation belongs to another folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::WelcomeDialog</name>
    <message>
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program will install the software on your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click Next to continue with the installation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>korvel::setup::WizardPage</name>
    <message>
        <source>&lt; Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
