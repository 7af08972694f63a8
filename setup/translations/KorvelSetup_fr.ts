<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
            <translation>Copie des fichiers d'installation</translation>
        </message>
        <message>
            <source>Processing</source>
            <translation>Traitement</translation>
        </message>
        <message>
            <source>File progress</source>
            <translation>Progression du fichier</translation>
        </message>
        <message>
            <source>Total progress</source>
            <translation>Progression totale</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DestinationDialog</name>
        <message>
            <source>Choose Destination Location</source>
            <translation>Choisir l'emplacement de destination</translation>
        </message>
        <message>
            <source>Which directory do you want to install this program into?</source>
            <translation>Dans quel répertoire voulez-vous installer ce programme ?</translation>
        </message>
        <message>
            <source>To install to the directory displayed below, click Next.</source>
            <translation>Pour installer dans le répertoire affiché ci-dessous, cliquez sur Suivant.</translation>
        </message>
        <message>
            <source>To install to a different directory, click Browse and select another directory.</source>
            <translation>Pour installer dans un autre répertoire, cliquez sur Parcourir et sélectionnez un autre répertoire.</translation>
        </message>
        <message>
            <source>Destination Directory</source>
            <translation>Répertoire de destination</translation>
        </message>
        <message>
            <source>&amp;Browse</source>
            <translation>&amp;Parcourir</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::DiskChangeDialog</name>
        <message>
            <source>Setup needs the next disk</source>
            <translation>L'installation a besoin du disque suivant</translation>
        </message>
        <message>
            <source>Please insert disk number %1</source>
            <translation>Veuillez insérer le disque numéro %1</translation>
        </message>
        <message>
            <source>If the files on this disk can be found in another location, for example, in another drive, enter its full path or click the Browse button to select its path.</source>
            <translation>Si les fichiers de ce disque se trouvent à un autre endroit, par exemple sur un autre lecteur, saisissez leur chemin complet ou cliquez sur le bouton Parcourir pour sélectionner ce chemin.</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Chemin :</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Parcourir...</translation>
        </message>
        <message>
            <source>Proceed</source>
            <translation>Continuer</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FinishDialog</name>
        <message>
            <source>Setup complete</source>
            <translation>Installation terminée</translation>
        </message>
        <message>
            <source>The software has been properly installed. You may start the software by clicking on the icon.</source>
            <translation>Le logiciel a été correctement installé. Vous pouvez démarrer le logiciel en cliquant sur l'icône.</translation>
        </message>
        <message>
            <source>Setup incomplete</source>
            <translation>Installation incomplète</translation>
        </message>
        <message>
            <source>This software has not been properly installed and will not work correctly if you try to use it.</source>
            <translation>Ce logiciel n'a pas été correctement installé et ne fonctionnera pas correctement si vous essayez de l'utiliser.</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Terminer</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::FolderDialog</name>
        <message>
            <source>Select folder in start menu</source>
            <translation>Sélectionner le dossier du menu Démarrer</translation>
        </message>
        <message>
            <source>Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select from the E&amp;xisting Folders list.</source>
            <translation>L'installation ajoutera les icônes du programme au dossier de programmes indiqué ci-dessous. Vous pouvez saisir un nouveau nom de dossier ou en choisir un dans la liste Dossiers e&amp;xistants.</translation>
        </message>
        <message>
            <source>&amp;Program Folder</source>
            <translation>Dossier de &amp;programmes</translation>
        </message>
        <message>
            <source>E&amp;xisting Folders</source>
            <translation>Dossiers e&amp;xistants</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Installer</name>
        <message>
            <source>Setup cannot write to the folder %1. Choose another folder.</source>
            <translation>L'installation ne peut pas écrire dans le dossier %1. Choisissez un autre dossier.</translation>
        </message>
        <message>
            <source>Give the folder as a full path, starting with /.</source>
            <translation>Indiquez le dossier par un chemin complet, commençant par /.</translation>
        </message>
        <message>
            <source>The installation was cancelled.</source>
            <translation>L'installation a été annulée.</translation>
        </message>
        <message>
            <source>The setup files end too early.</source>
            <translation>Les fichiers d'installation s'arrêtent trop tôt.</translation>
        </message>
        <message>
            <source>The setup files could not be read: %1</source>
            <translation>Les fichiers d'installation n'ont pas pu être lus : %1</translation>
        </message>
        <message>
            <source>The setup files are damaged.</source>
            <translation>Les fichiers d'installation sont endommagés.</translation>
        </message>
        <message>
            <source>Could not write %1: %2</source>
            <translation>Impossible d'écrire %1 : %2</translation>
        </message>
        <message>
            <source>a folder could not be made</source>
            <translation>un dossier n'a pas pu être créé</translation>
        </message>
        <message>
            <source>The setup file %1 is damaged.</source>
            <translation>Le fichier d'installation %1 est endommagé.</translation>
        </message>
        <message>
            <source>the earlier file could not be moved aside</source>
            <translation>l'ancien fichier n'a pas pu être mis de côté</translation>
        </message>
        <message>
            <source>the file could not be put in place</source>
            <translation>le fichier n'a pas pu être mis en place</translation>
        </message>
        <message>
            <source>a folder is in the way</source>
            <translation>un dossier est dans le chemin</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::RebootDialog</name>
        <message>
            <source>Reboot windows</source>
            <translation>Redémarrer Windows</translation>
        </message>
        <message>
            <source>Several components could not be installed on your system because they were in use. For the installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the software will probably not work until you do reboot.</source>
            <translation>Plusieurs composants n'ont pas pu être installés sur votre système car ils étaient en cours d'utilisation. Pour que l'installation se poursuive, vous devez redémarrer votre ordinateur. Si vous décidez de ne pas redémarrer maintenant, le logiciel ne fonctionnera probablement pas tant que vous n'aurez pas redémarré.</translation>
        </message>
        <message>
            <source>Yes, I would like to reboot windows</source>
            <translation>Oui, je veux redémarrer Windows</translation>
        </message>
        <message>
            <source>No, I would not like to reboot windows</source>
            <translation>Non, je ne veux pas redémarrer Windows</translation>
        </message>
        <message>
            <source>Finish</source>
            <translation>Terminer</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::SetupFlow</name>
        <message>
            <source>Setup</source>
            <translation>Installation</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::TForm1</name>
        <message>
            <source>Setup</source>
            <translation>Installation</translation>
        </message>
        <message>
            <source>superior audio performance for extreme gamers</source>
            <translation>performances audio supérieures pour joueurs extrêmes</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::Uninstaller</name>
        <message>
            <source>Korvel Setup</source>
            <translation>Installation de Korvel</translation>
        </message>
        <message>
            <source>Remove Korvel and everything its setup installed?</source>
            <translation>Supprimer Korvel et tout ce que son installation a installé ?</translation>
        </message>
        <message>
            <source>Korvel has been removed.</source>
            <translation>Korvel a été supprimé.</translation>
        </message>
        <message>
            <source>These files were changed since the installation and were left in place:</source>
            <translation>Ces fichiers ont été modifiés depuis l'installation et ont été laissés en place :</translation>
        </message>
        <message>
            <source>The record of the installation is missing or damaged.</source>
            <translation>L'enregistrement de l'installation est absent ou endommagé.</translation>
        </message>
        <message>
            <source>The record of the installation belongs to another folder.</source>
            <translation>L'enregistrement de l'installation appartient à un autre dossier.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WelcomeDialog</name>
        <message>
            <source>Welcome</source>
            <translation>Bienvenue</translation>
        </message>
        <message>
            <source>This program will install the software on your computer.</source>
            <translation>Ce programme va installer le logiciel sur votre ordinateur.</translation>
        </message>
        <message>
            <source>It is strongly recommended that you exit all Windows programs before running this setup. If you need to close any programs, click Cancel to quit the setup and then close the programs.</source>
            <translation>Il est fortement recommandé de quitter tous les programmes Windows avant d'exécuter cette installation. Si vous devez fermer des programmes, cliquez sur Annuler pour quitter l'installation, puis fermez les programmes.</translation>
        </message>
        <message>
            <source>Click Next to continue with the installation.</source>
            <translation>Cliquez sur Suivant pour poursuivre l'installation.</translation>
        </message>
    </context>
    <context>
        <name>korvel::setup::WizardPage</name>
        <message>
            <source>&lt; Previous</source>
            <translation>&lt; Précédent</translation>
        </message>
        <message>
            <source>Next &gt;</source>
            <translation>Suivant &gt;</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
    </context>
</TS>
