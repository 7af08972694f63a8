<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="el" sourcelanguage="en">
    <context>
        <name>QGuiApplication</name>
        <message>
            <source>QT_LAYOUT_DIRECTION</source>
            <translation>LTR</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::CopyingDialog</name>
        <message>
            <source>Copying installation files</source>
            <translation>Αντιγραφή αρχείων εγκατάστασης</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Επεξεργασία</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Πρόοδος αρχείου</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Συνολική πρόοδος</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Άκυρο</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Επιλογή θέσης προορισμού</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Σε ποιον κατάλογο θέλετε να εγκαταστήσετε αυτό το πρόγραμμα;</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Για εγκατάσταση στον κατάλογο που εμφανίζεται παρακάτω, πατήστε Επόμενο.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Για εγκατάσταση σε άλλο κατάλογο, πατήστε Αναζήτηση και επιλέξτε άλλο κατάλογο.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Κατάλογος προορισμού</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Αναζήτηση</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>Η εγκατάσταση χρειάζεται τον επόμενο δίσκο</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Τοποθετήστε τον δίσκο αριθμός %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Αν τα αρχεία αυτού του δίσκου βρίσκονται σε άλλη θέση, για παράδειγμα σε άλλη μονάδα, πληκτρολογήστε την πλήρη διαδρομή τους ή πατήστε το κουμπί Αναζήτηση για να επιλέξετε τη διαδρομή.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Διαδρομή:</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Αναζήτηση...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Συνέχεια</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Άκυρο</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Η εγκατάσταση ολοκληρώθηκε</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Το λογισμικό εγκαταστάθηκε σωστά. Μπορείτε να το ξεκινήσετε κάνοντας κλικ στο εικονίδιο.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Η εγκατάσταση δεν ολοκληρώθηκε</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Αυτό το λογισμικό δεν εγκαταστάθηκε σωστά και δεν θα λειτουργεί σωστά αν προσπαθήσετε να το χρησιμοποιήσετε.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Τέλος</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Επιλογή φακέλου στο μενού Έναρξη</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>Η εγκατάσταση θα προσθέσει εικονίδια προγράμματος στον φάκελο προγράμματος που αναφέρεται παρακάτω. Μπορείτε να πληκτρολογήσετε νέο όνομα φακέλου ή να επιλέξετε από τη λίστα &amp;Υπάρχοντες φάκελοι.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>&amp;Φάκελος προγράμματος</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>&amp;Υπάρχοντες φάκελοι</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>Η εγκατάσταση δεν μπορεί να γράψει στον φάκελο %1. Επιλέξτε άλλο φάκελο.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Δώστε τον φάκελο ως πλήρη διαδρομή που αρχίζει με /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>Η εγκατάσταση ακυρώθηκε.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Τα αρχεία εγκατάστασης τελειώνουν πρόωρα.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Δεν ήταν δυνατή η ανάγνωση των αρχείων εγκατάστασης: %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Τα αρχεία εγκατάστασης είναι κατεστραμμένα.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Δεν ήταν δυνατή η εγγραφή του %1: %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>δεν ήταν δυνατή η δημιουργία φακέλου</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Το αρχείο εγκατάστασης %1 είναι κατεστραμμένο.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>δεν ήταν δυνατό να παραμεριστεί το προηγούμενο αρχείο</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>δεν ήταν δυνατό να τοποθετηθεί το αρχείο στη θέση του</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>ένας φάκελος είναι στη θέση του</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Επανεκκίνηση των Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Ορισμένα στοιχεία δεν ήταν δυνατό να εγκατασταθούν στο σύστημά σας επειδή ήταν σε χρήση. Για να συνεχιστεί η εγκατάσταση, πρέπει να επανεκκινήσετε τον υπολογιστή σας. Αν αποφασίσετε να μην κάνετε επανεκκίνηση τώρα, το λογισμικό πιθανότατα δεν θα λειτουργεί μέχρι να την κάνετε.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Ναι, θέλω να επανεκκινήσω τα Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Όχι, δεν θέλω να επανεκκινήσω τα Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Τέλος</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Εγκατάσταση</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Εγκατάσταση</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>κορυφαία απόδοση ήχου για ακραίους παίκτες</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Εγκατάσταση Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Να αφαιρεθεί το Korvel και ό,τι εγκατέστησε η εγκατάστασή του;</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Το Korvel αφαιρέθηκε.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Αυτά τα αρχεία άλλαξαν μετά την εγκατάσταση και παρέμειναν στη θέση τους:</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>Το αρχείο καταγραφής της εγκατάστασης λείπει ή είναι κατεστραμμένο.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>Το αρχείο καταγραφής της εγκατάστασης ανήκει σε άλλο φάκελο.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Καλώς ορίσατε</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Αυτό το πρόγραμμα θα εγκαταστήσει το λογισμικό στον υπολογιστή σας.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Συνιστάται ανεπιφύλακτα να κλείσετε όλα τα προγράμματα των Windows πριν εκτελέσετε αυτή την εγκατάσταση. Αν χρειάζεται να κλείσετε κάποια προγράμματα, πατήστε Άκυρο για να τερματίσετε την εγκατάσταση και μετά κλείστε τα προγράμματα.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Πατήστε Επόμενο για να συνεχίσετε την εγκατάσταση.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Προηγούμενο</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Επόμενο &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Άκυρο</translation>
        </message>
    </context>
</TS>
